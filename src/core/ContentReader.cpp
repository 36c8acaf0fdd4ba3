/*
 * Each typed read first checks ok(), then the JSON type, then the bounds, and writes its result
 * only after that. A failed check goes through Fail, which keeps the first message and returns
 * false, so a caller can chain reads with && and look at error() once at the end. Text enters
 * through ReadFile or ParseText, which scan the nesting depth before parsing and turn a parser
 * exception into a line and column. Field hands out pointers into the parsed document, so the
 * document must outlive them and stay unchanged while they are used.
 */
#include "core/ContentReader.h"

#include "platform/engine/RegularFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

// Returns false even when an earlier fault is kept, so callers can write "return Fail(...)". Code
// further up may therefore report a vaguer fault for the same failure without hiding the precise
// one.
bool ContentReader::Fail(std::string_view path, std::string_view what) {
    if (!error_) {
        // A path holds the file's own keys: a huge one is cut like a quoted value.
        constexpr std::size_t kLongestPath = 4 * kMaxQuoted;
        // With kMaxQuoted at 48 the limit is 192: a path of 200 characters shows its first 192
        // followed by "... (200 characters)". An empty path stands for the document's root.
        const std::string where =
            path.empty() ? std::string("(document)")
            : path.size() > kLongestPath
                ? fmt::format("{}... ({} characters)", path.substr(0, kLongestPath), path.size())
                : std::string(path);
        error_ = fmt::format("{}: {}: {}", source_, where, what);
    }
    return false;
}

// Checks only for keys that should not be there. A key of `known` that is absent passes here and
// is reported by Field when it is asked for.
bool ContentReader::Object(const nlohmann::json& value, std::string_view path,
                           std::initializer_list<std::string_view> known) {
    if (!ok()) {
        return false;
    }
    if (!value.is_object()) {
        return Fail(path, "expected an object");
    }
    for (const auto& [key, item] : value.items()) {
        // The empty check comes first because front() on an empty string is undefined. An empty
        // key is therefore no comment and must be in `known` like any other.
        const bool comment = !key.empty() && key.front() == '_';
        if (!comment && std::ranges::find(known, std::string_view(key)) == known.end()) {
            return Fail(Member(path, key), "unknown field");
        }
    }
    return true;
}

// The pointer refers to the value inside `object`, not to a copy. It is null both for a missing
// key and after an earlier fault, so callers test it before dereferencing.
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

std::string ContentReader::Quote(const nlohmann::json& value) {
    if (value.is_array()) {
        return fmt::format("a list of {} entries", value.size());
    }
    if (value.is_object()) {
        return fmt::format("an object of {} fields", value.size());
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() > kMaxQuoted) {
            // The cut at kMaxQuoted bytes can fall inside a multi-byte UTF-8 character. The
            // replace handler substitutes such broken bytes, where the default strict handler
            // would throw while an error is being built.
            return nlohmann::json(text.substr(0, kMaxQuoted))
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                   fmt::format("... ({} characters)", text.size());
        }
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return value.dump();
}

bool ContentReader::InRange(double number, const nlohmann::json& value, std::string_view path,
                            ContentRange range) {
    // Written as a negated "inside" test so that NaN, which compares false with everything, is
    // refused. Both bounds are themselves allowed. `value` is passed along only so the message can
    // show the number as the document holds it.
    if (!(number >= range.minimum && number <= range.maximum)) {
        return Fail(path, fmt::format("{} out of range [{}, {}]", Quote(value), range.minimum,
                                      range.maximum));
    }
    return true;
}

bool ContentReader::ListSize(std::size_t size, std::string_view path, ContentRange entries) {
    if (static_cast<double>(size) < entries.minimum ||
        static_cast<double>(size) > entries.maximum) {
        return Fail(path, fmt::format("{} entries out of range [{}, {}]", size, entries.minimum,
                                      entries.maximum));
    }
    return true;
}

// The range must lie within the limits of int: the cast at the end relies on it, as converting a
// double that does not fit is undefined.
bool ContentReader::Int(const nlohmann::json& value, std::string_view path, int& out,
                        ContentRange range) {
    if (!ok()) {
        return false;
    }
    if (!value.is_number_integer()) {
        return Fail(path, fmt::format("expected a whole number, found {}", Quote(value)));
    }
    // Compared before any narrowing, so 4294967298 is out of range rather than 2.
    const double number = value.is_number_unsigned()
                              ? static_cast<double>(value.get<std::uint64_t>())
                              : static_cast<double>(value.get<std::int64_t>());
    if (!InRange(number, value, path, range)) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool ContentReader::Float(const nlohmann::json& value, std::string_view path, float& out,
                          ContentRange range) {
    if (!ok()) {
        return false;
    }
    if (!value.is_number()) {
        return Fail(path, fmt::format("expected a number, found {}", Quote(value)));
    }
    // Compared as a double, before rounding to float. With a maximum of 1, 1.00000001 is refused,
    // although as a float it would round to exactly 1.
    const double number = value.get<double>();
    if (!InRange(number, value, path, range)) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool ContentReader::Bool(const nlohmann::json& value, std::string_view path, bool& out) {
    if (!ok()) {
        return false;
    }
    // No conversion is made: 0, 1 and "true" are all refused.
    if (!value.is_boolean()) {
        return Fail(path, fmt::format("expected true or false, found {}", Quote(value)));
    }
    out = value.get<bool>();
    return true;
}

bool ContentReader::Text(const nlohmann::json& value, std::string_view path, std::string& out,
                         std::size_t maxLength) {
    if (!ok()) {
        return false;
    }
    if (!value.is_string()) {
        return Fail(path, fmt::format("expected a text, found {}", Quote(value)));
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > maxLength) {
        return Fail(path,
                    fmt::format("{} characters out of range [0, {}]", text.size(), maxLength));
    }
    out = text;
    return true;
}

// Elements are checked and stored one axis at a time, so a fault on [1] leaves `out` with a new x
// and its old y and z. Callers must not use `out` after false.
bool ContentReader::Vec3(const nlohmann::json& value, std::string_view path, glm::vec3& out,
                         ContentRange range) {
    if (!ok()) {
        return false;
    }
    // The type test runs over all three elements first, so the get<double>() calls below cannot
    // throw on a text or null.
    if (!value.is_array() || value.size() != 3 ||
        !std::ranges::all_of(value, [](const nlohmann::json& v) { return v.is_number(); })) {
        return Fail(path, fmt::format("expected [x, y, z], found {}", Quote(value)));
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double number = value[axis].get<double>();
        if (!InRange(number, value[axis], Element(path, axis), range)) {
            return false;
        }
        out[static_cast<glm::length_t>(axis)] = static_cast<float>(number);
    }
    return true;
}

// At the root the key stands alone, giving "levels" rather than ".levels"; below it, "levels[3]"
// and "shadows" give "levels[3].shadows".
std::string ContentReader::Member(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

std::string ContentReader::Element(std::string_view path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

// If the file cannot be read, its error is returned as it stands and `out` is not touched. If the
// text is refused, ParseText leaves `out` discarded.
std::optional<std::string> ContentReader::ReadFile(const std::filesystem::path& file,
                                                   nlohmann::json& out) {
    fo::RegularFileRead read = fo::ReadRegularFile(file, kMaxFileBytes, fo::LinkPolicy::Follow);
    if (!read.error.empty()) {
        return read.error;
    }
    return ParseText(read.bytes, file.string(), out);
}

namespace {

// The offset of the first bracket that opens more than `maxDepth` levels, or npos. Brackets
// inside strings do not count. Scanned before parsing, so a deep document never reaches the
// parser, the copies or the printing, which all recurse per level.
std::size_t TooDeepAt(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the text "[[[" gives 2, the offset of its third bracket; two levels
            // still pass.
            if (++depth > maxDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Parses `text` into `out`, or leaves `out` discarded with where and why the text stops being
// JSON. Parsing with exceptions says where; a number too large for a double ("1e999") is
// refused as out of range with no position: it is found by its text.
void ParseJson(std::string_view text, std::size_t& offset, std::string& what, nlohmann::json& out) {
    try {
        out = nlohmann::json::parse(text);
        return;
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from 1, and at the end of the input it can report one past the
        // text, hence the step back and the clamp. `what` keeps the caller's wording.
        offset = std::min(text.size(), error.byte > 0 ? error.byte - 1 : 0);
    } catch (const nlohmann::json::out_of_range& error) {
        const std::string_view message = error.what();
        const std::size_t open = message.find('\'');
        const std::size_t close = message.rfind('\'');
        if (open != std::string_view::npos && close > open + 1) {
            const std::string_view number = message.substr(open + 1, close - open - 1);
            // The number's text is taken from between the quotes of the exception's message. If
            // the search does not find it, npos is clamped to the end of the text.
            offset = std::min(text.size(), text.find(number));
            what = fmt::format("not valid JSON (the number {} is out of range)", number);
        }
    } catch (const nlohmann::json::exception&) {
    }
    // Discarded differs from null: the valid document "null" parses to a null value, so the caller
    // can tell it from a failure.
    out = nlohmann::json(nlohmann::json::value_t::discarded);
}

std::string Where(std::string_view text, std::string_view source, std::size_t offset,
                  std::string_view what) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return fmt::format("{}: {} at line {}, column {}", source, what, line, column);
}

}  // namespace

std::optional<std::string> ContentReader::ParseText(std::string_view text, std::string_view source,
                                                    nlohmann::json& out) {
    // The offset and message start out describing excess depth. They are replaced by the defaults
    // for invalid JSON only when the scan finds none.
    std::size_t offset = TooDeepAt(text, kMaxDepth);
    std::string what = fmt::format("nested deeper than {} levels", kMaxDepth);
    if (offset == std::string_view::npos) {
        offset = text.size();
        what = "not valid JSON";
        ParseJson(text, offset, what, out);
        if (!out.is_discarded()) {
            return std::nullopt;
        }
    }
    // Needed for a text that is too deep: ParseJson never ran, so `out` would still hold whatever
    // the caller had in it.
    out = nlohmann::json(nlohmann::json::value_t::discarded);
    return Where(text, source, offset, what);
}
