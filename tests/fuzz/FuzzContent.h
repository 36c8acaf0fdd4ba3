#pragma once
// What every content fuzz target holds the loaders to: any bytes in, no crash, no hang, and
// an error that starts with the file's name and then says where (the line and column for text
// that is not JSON, the field path for a document that breaks a rule).

#include "core/ContentReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fo::fuzz {

inline void RequireWhere(const std::optional<std::string>& error, std::string_view source) {
    if (!error) {
        return;
    }
    const std::string head = std::string(source) + ": ";
    if (!error->starts_with(head) || error->size() <= head.size()) {
        std::fprintf(stderr, "error does not name %.*s and where: %s\n",
                     static_cast<int>(source.size()), source.data(), error->c_str());
        std::abort();
    }
}

// Parses the bytes as the file `source` and hands a document to `parse`, which returns the
// loader's error.
template <typename Parse>
void FuzzDocument(const std::uint8_t* data, std::size_t size, std::string_view source,
                  Parse&& parse) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json document;
    if (auto error = ContentReader::ParseText(text, source, document)) {
        RequireWhere(error, source);
        if (error->find(" at line ") == std::string::npos) {
            std::fprintf(stderr, "JSON error without a line: %s\n", error->c_str());
            std::abort();
        }
        return;
    }
    RequireWhere(parse(document), source);
}

}  // namespace fo::fuzz
