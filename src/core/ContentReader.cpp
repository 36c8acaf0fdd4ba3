#include "core/ContentReader.h"

#include "platform/engine/RegularFile.h"

#include <fmt/format.h>

#include <algorithm>

bool ContentReader::Fail(std::string_view path, std::string_view what) {
    if (!error_) {
        error_ = fmt::format("{}: {}: {}", source_, path.empty() ? "(document)" : path, what);
    }
    return false;
}

bool ContentReader::Object(const nlohmann::json& value, std::string_view path,
                           std::initializer_list<std::string_view> known) {
    if (!ok()) {
        return false;
    }
    if (!value.is_object()) {
        return Fail(path, "expected an object");
    }
    for (const auto& [key, item] : value.items()) {
        const bool comment = !key.empty() && key.front() == '_';
        if (!comment && std::ranges::find(known, std::string_view(key)) == known.end()) {
            return Fail(Member(path, key), "unknown field");
        }
    }
    return true;
}

const nlohmann::json* ContentReader::Field(const nlohmann::json& object, std::string_view path,
                                           std::string_view key) {
    if (!ok()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        Fail(Member(path, key), "missing field");
        return nullptr;
    }
    return &*it;
}

bool ContentReader::Int(const nlohmann::json& value, std::string_view path, int& out) {
    if (!ok()) {
        return false;
    }
    if (!value.is_number_integer()) {
        return Fail(path, fmt::format("expected a whole number, found {}", value.dump()));
    }
    out = value.get<int>();
    return true;
}

bool ContentReader::Float(const nlohmann::json& value, std::string_view path, float& out) {
    if (!ok()) {
        return false;
    }
    if (!value.is_number()) {
        return Fail(path, fmt::format("expected a number, found {}", value.dump()));
    }
    out = value.get<float>();
    return true;
}

bool ContentReader::Bool(const nlohmann::json& value, std::string_view path, bool& out) {
    if (!ok()) {
        return false;
    }
    if (!value.is_boolean()) {
        return Fail(path, fmt::format("expected true or false, found {}", value.dump()));
    }
    out = value.get<bool>();
    return true;
}

bool ContentReader::Text(const nlohmann::json& value, std::string_view path, std::string& out) {
    if (!ok()) {
        return false;
    }
    if (!value.is_string()) {
        return Fail(path, fmt::format("expected a text, found {}", value.dump()));
    }
    out = value.get<std::string>();
    return true;
}

bool ContentReader::Vec3(const nlohmann::json& value, std::string_view path, glm::vec3& out) {
    if (!ok()) {
        return false;
    }
    if (!value.is_array() || value.size() != 3 ||
        !std::ranges::all_of(value, [](const nlohmann::json& v) { return v.is_number(); })) {
        return Fail(path, fmt::format("expected [x, y, z], found {}", value.dump()));
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

std::string ContentReader::Member(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

std::string ContentReader::Element(std::string_view path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

std::optional<std::string> ContentReader::ReadFile(const std::filesystem::path& file,
                                                   nlohmann::json& out) {
    fo::RegularFileRead read = fo::ReadRegularFile(file, kMaxFileBytes, fo::LinkPolicy::Follow);
    if (!read.error.empty()) {
        return read.error;
    }
    return ParseText(read.bytes, file.string(), out);
}

std::optional<std::string> ContentReader::ParseText(std::string_view text, std::string_view source,
                                                    nlohmann::json& out) {
    // Parsing with exceptions says where the text stops being JSON. A number too large for
    // a double ("1e999") is refused as out of range, with no position: it is found by its text.
    std::size_t offset = text.size();
    std::string what = "not valid JSON";
    try {
        out = nlohmann::json::parse(text);
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& error) {
        offset = std::min(text.size(), error.byte > 0 ? error.byte - 1 : 0);
    } catch (const nlohmann::json::out_of_range& error) {
        const std::string_view message = error.what();
        const std::size_t open = message.find('\'');
        const std::size_t close = message.rfind('\'');
        if (open != std::string_view::npos && close > open + 1) {
            const std::string_view number = message.substr(open + 1, close - open - 1);
            offset = std::min(text.size(), text.find(number));
            what = fmt::format("not valid JSON (the number {} is out of range)", number);
        }
    } catch (const nlohmann::json::exception&) {
    }
    out = nlohmann::json(nlohmann::json::value_t::discarded);
    const std::string_view before = text.substr(0, offset);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return fmt::format("{}: {} at line {}, column {}", source, what, line, column);
}
