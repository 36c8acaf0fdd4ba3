#pragma once
// The keys of content/sandbox.json and `ads-config`, one table shared by the file reader
// and the run-time setter so both accept exactly the same values.

#include "platform/sdk/sandbox/SandboxConfig.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fo::sandbox::keys {

enum class ValueKind { Number, Bool, Text, Name };

// apply returns nullopt on success, else what was expected ("expected true or false").
struct FormatKey {
    std::string_view name;
    ValueKind kind;
    bool (*appliesTo)(Network network, AdFormat format);
    std::optional<std::string> (*apply)(FormatConfig& config, Network network,
                                        const nlohmann::json& value);
};

struct InitKey {
    std::string_view name;
    ValueKind kind;
    std::optional<std::string> (*apply)(InitConfig& config, const nlohmann::json& value);
};

std::span<const FormatKey> FormatKeys();
std::span<const InitKey> InitKeys();
const FormatKey* FindFormatKey(std::string_view name);
const InitKey* FindInitKey(std::string_view name);

// Comma-separated key names valid for the format ("fill_rate, latency, ...").
std::string FormatKeyList(Network network, AdFormat format);
std::string InitKeyList();

// An `ads-config` VALUE turned into the json the key table reads; nullopt when the text
// cannot be of that kind (the caller reports the key's expectation).
std::optional<nlohmann::json> ParseValue(ValueKind kind, std::string_view text);

// The value as shown in errors: json text, so strings keep their quotes.
std::string Shown(const nlohmann::json& value);

}  // namespace fo::sandbox::keys
