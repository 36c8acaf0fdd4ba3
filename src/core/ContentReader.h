#pragma once
// Reads one content document field by field. The first fault is kept, naming the file and
// the field path ("content/levels.json: levels[3].soldiers[0].position: ..."), and every
// later read fails at once, so a parse stops at its first fault. Keys starting with "_" are
// comments; any other key a record does not know is refused (a misspelt field must not be
// silently ignored).
//
// Every number, list and text a loader reads has bounds: a number its range (each loader keeps
// its ranges in one table of ContentField, which its tests read too), a list its most entries,
// a text its longest length. A fault is "file: field: value out of range [a, b]". Documents are
// refused past kMaxDepth levels of nesting before they are parsed, and a value quoted in an
// error is cut short, so no document makes an error message huge or deep.

#include "core/ContentRange.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ContentReader {
public:
    // Deeper documents are refused unparsed: no content file nests more than a few levels.
    static constexpr std::size_t kMaxDepth = 32;
    // The longest text a field may hold, unless its loader says less.
    static constexpr std::size_t kMaxTextLength = 4096;
    // At most this many characters of a value are quoted in an error.
    static constexpr std::size_t kMaxQuoted = 48;

    explicit ContentReader(std::string_view source) : source_(source) {}

    bool ok() const { return !error_; }
    const std::optional<std::string>& error() const { return error_; }

    // Records the fault (the first one only) and returns false.
    bool Fail(std::string_view path, std::string_view what);

    // The object at `path`, whose keys must all be in `known`.
    bool Object(const nlohmann::json& value, std::string_view path,
                std::initializer_list<std::string_view> known);
    // The field `key` of an object checked above; fails when it is absent.
    const nlohmann::json* Field(const nlohmann::json& object, std::string_view path,
                                std::string_view key);

    // A whole number within `range` (a number written with a fraction or an exponent is not
    // whole; one beyond the 32-bit range is out of range, never wrapped).
    bool Int(const nlohmann::json& value, std::string_view path, int& out, ContentRange range);
    bool Float(const nlohmann::json& value, std::string_view path, float& out, ContentRange range);
    bool Bool(const nlohmann::json& value, std::string_view path, bool& out);
    bool Text(const nlohmann::json& value, std::string_view path, std::string& out,
              std::size_t maxLength = kMaxTextLength);
    // [x, y, z], each within `range`.
    bool Vec3(const nlohmann::json& value, std::string_view path, glm::vec3& out,
              ContentRange range);
    // A list of `entries.minimum` to `entries.maximum` entries; each is read by
    // `read(element, elementPath)`.
    template <typename Read>
    bool List(const nlohmann::json& value, std::string_view path, ContentRange entries,
              Read&& read);

    // `value` as an error quotes it: scalars as written, cut to kMaxQuoted characters; lists
    // and objects by their size only.
    static std::string Quote(const nlohmann::json& value);

    // Content files are a few kilobytes each; anything past this is not one of ours.
    static constexpr std::uint64_t kMaxFileBytes = 4u << 20;

    // The JSON document of `file` (a regular file of at most kMaxFileBytes), or the error naming
    // the file (and, for text that is not JSON, the line and column where it stops being JSON).
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               nlohmann::json& out);
    // The same for text already in memory; `source` heads the error.
    static std::optional<std::string> ParseText(std::string_view text, std::string_view source,
                                                nlohmann::json& out);

    // `path` + ".key" / "[i]".
    static std::string Member(std::string_view path, std::string_view key);
    static std::string Element(std::string_view path, std::size_t index);

    // Fails unless `size` entries lie within `entries`.
    bool ListSize(std::size_t size, std::string_view path, ContentRange entries);

private:
    bool InRange(double number, const nlohmann::json& value, std::string_view path,
                 ContentRange range);

    std::string source_;
    std::optional<std::string> error_;
};

template <typename Read>
bool ContentReader::List(const nlohmann::json& value, std::string_view path, ContentRange entries,
                         Read&& read) {
    if (!ok()) {
        return false;
    }
    if (!value.is_array()) {
        return Fail(path, "expected a list");
    }
    if (!ListSize(value.size(), path, entries)) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!read(value[i], Element(path, i))) {
            return Fail(Element(path, i), "unreadable entry");
        }
    }
    return true;
}
