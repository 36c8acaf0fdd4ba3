#pragma once
// Reads one content document field by field. The first fault is kept, naming the file and
// the field path ("content/levels.json: levels[3].soldiers[0].position: ..."), and every
// later read fails at once, so a parse stops at its first fault. Keys starting with "_" are
// comments; any other key a record does not know is refused (a misspelt field must not be
// silently ignored).

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ContentReader {
public:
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

    bool Int(const nlohmann::json& value, std::string_view path, int& out);
    bool Float(const nlohmann::json& value, std::string_view path, float& out);
    bool Bool(const nlohmann::json& value, std::string_view path, bool& out);
    bool Text(const nlohmann::json& value, std::string_view path, std::string& out);
    // [x, y, z]
    bool Vec3(const nlohmann::json& value, std::string_view path, glm::vec3& out);
    // A list; each element is read by `read(element, elementPath)`.
    template <typename Read>
    bool List(const nlohmann::json& value, std::string_view path, Read&& read);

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

private:
    std::string source_;
    std::optional<std::string> error_;
};

template <typename Read>
bool ContentReader::List(const nlohmann::json& value, std::string_view path, Read&& read) {
    if (!ok()) {
        return false;
    }
    if (!value.is_array()) {
        return Fail(path, "expected a list");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!read(value[i], Element(path, i))) {
            return Fail(Element(path, i), "unreadable entry");
        }
    }
    return true;
}
