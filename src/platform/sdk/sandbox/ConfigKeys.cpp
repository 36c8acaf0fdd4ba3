/*
 * Checks and stores single configuration values through two constant tables, one for ad formats
 * and one for initialisation. Each row pairs a key name and value kind with an apply function that
 * validates the json and writes one field. A caller finds the row, asks appliesTo for a format
 * key, turns command text into json with ParseValue if needed, and then calls apply. Throughout,
 * an empty optional means success and a text says what was expected.
 */
#include "platform/sdk/sandbox/ConfigKeys.h"

#include "platform/sdk/gma/AdError.h"
#include "platform/sdk/unityads/UnityAdsTypes.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace fo::sandbox::keys {
namespace {

using nlohmann::json;
using Expectation = std::optional<std::string>;

// Both bounds are inclusive and out is written only on success: with the range 0 to 1, 1.0 is
// stored, while 1.5 returns the expectation and leaves the old value. The isfinite test is needed
// because NaN would slip through both comparisons.
Expectation Number(const json& v, double min, double max, double& out, const char* expected) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
        v.get<double>() > max) {
        return expected;
    }
    out = v.get<double>();
    return std::nullopt;
}

// The accepted range also ends, at 1e9 seconds, which keeps out absurdly large delays.
Expectation Seconds(const json& v, double& out) {
    return Number(v, 0.0, 1e9, out, "expected a number of seconds, 0 or more");
}

Expectation Bool(const json& v, bool& out) {
    if (!v.is_boolean()) {
        return "expected true or false";
    }
    out = v.get<bool>();
    return std::nullopt;
}

Expectation Text(const json& v, std::string& out) {
    if (!v.is_string()) {
        return "expected a text";
    }
    out = v.get<std::string>();
    return std::nullopt;
}

bool Always(Network, AdFormat) {
    return true;
}
bool FullScreenOnly(Network, AdFormat f) {
    return IsFullScreen(f);
}
bool PrimaryRewardedOnly(Network n, AdFormat f) {
    return n == Network::Gma && IsRewardedKind(f);
}

// The name is checked against the network's own error names but kept as text, so one field serves
// both networks. The test for "none" belongs to the Gma branch only, since && binds tighter than
// the conditional operator.
Expectation ApplyErrorCode(FormatConfig& c, Network n, const json& v) {
    const char* gmaNames =
        "expected one of invalid_request, no_fill, network_error, timeout, internal_error, "
        "ad_already_used, not_ready, load_in_progress, uninitialized";
    const char* unityNames =
        "expected one of initialize_failed, internal_error, invalid_argument, no_fill, timeout";
    const char* expected = n == Network::Gma ? gmaNames : unityNames;
    if (!v.is_string()) {
        return expected;
    }
    const std::string name = v.get<std::string>();
    const bool known = n == Network::Gma ? gma::ParseAdErrorCode(name).has_value() && name != "none"
                                         : unityads::ParseUnityAdsLoadError(name).has_value();
    if (!known) {
        return expected;
    }
    c.errorCode = name;
    return std::nullopt;
}

Expectation ApplyWatch(FormatConfig& c, Network n, const json& v) {
    const char* expected =
        n == Network::Gma ? "expected complete or skip" : "expected complete, skip or unknown";
    if (!v.is_string()) {
        return expected;
    }
    auto outcome = ParseWatchOutcome(v.get<std::string>());
    // ParseWatchOutcome accepts "unknown" for either network, so the Gma restriction has to be
    // made here.
    if (!outcome || (n == Network::Gma && *outcome == WatchOutcome::Unknown)) {
        return expected;
    }
    c.watch = *outcome;
    return std::nullopt;
}

// Matching is exact, unlike watch, which ignores case: "never" is accepted and "Never" is refused.
Expectation ApplyFault(FormatConfig& c, Network, const json& v) {
    constexpr std::array modes{FaultMode::None, FaultMode::Duplicate, FaultMode::Never,
                               FaultMode::Neither};
    if (v.is_string()) {
        for (FaultMode mode : modes) {
            if (v.get<std::string>() == ToString(mode)) {
                c.fault = mode;
                return std::nullopt;
            }
        }
    }
    return "expected one of none, duplicate, never, neither";
}

// Row order is the order in which FormatKeyList prints the keys. The apply functions do not test
// appliesTo, so callers must do that first. Keep the array size equal to the number of rows: a
// spare element would hold a null appliesTo, which FormatKeyList would call.
constexpr std::array<FormatKey, 12> kFormatKeys{{
    {"fill_rate", ValueKind::Number, Always,
     [](FormatConfig& c, Network, const json& v) {
         return Number(v, 0.0, 1.0, c.fillRate, "expected a number from 0 to 1");
     }},
    {"latency", ValueKind::Number, Always,
     [](FormatConfig& c, Network, const json& v) { return Seconds(v, c.latency); }},
    {"latency_jitter", ValueKind::Number, Always,
     [](FormatConfig& c, Network, const json& v) { return Seconds(v, c.latencyJitter); }},
    {"error_code", ValueKind::Name, Always, ApplyErrorCode},
    {"error_message", ValueKind::Text, Always,
     [](FormatConfig& c, Network, const json& v) { return Text(v, c.errorMessage); }},
    {"show_failure", ValueKind::Bool, FullScreenOnly,
     [](FormatConfig& c, Network, const json& v) { return Bool(v, c.showFailure); }},
    {"show_error_message", ValueKind::Text, FullScreenOnly,
     [](FormatConfig& c, Network, const json& v) { return Text(v, c.showErrorMessage); }},
    {"watch", ValueKind::Name, FullScreenOnly, ApplyWatch},
    {"fault", ValueKind::Name, Always, ApplyFault},
    {"close_after", ValueKind::Number, FullScreenOnly,
     [](FormatConfig& c, Network, const json& v) { return Seconds(v, c.closeAfter); }},
    {"reward_amount", ValueKind::Number, PrimaryRewardedOnly,
     [](FormatConfig& c, Network, const json& v) {
         return Number(v, 0.0, 1e12, c.rewardAmount, "expected a number, 0 or more");
     }},
    {"reward_type", ValueKind::Text, PrimaryRewardedOnly,
     [](FormatConfig& c, Network, const json& v) { return Text(v, c.rewardType); }},
}};

// These rows have no appliesTo because the same keys hold for both networks.
constexpr std::array<InitKey, 3> kInitKeys{{
    {"latency", ValueKind::Number,
     [](InitConfig& c, const json& v) { return Seconds(v, c.latency); }},
    {"fail", ValueKind::Bool, [](InitConfig& c, const json& v) { return Bool(v, c.fail); }},
    {"error_message", ValueKind::Text,
     [](InitConfig& c, const json& v) { return Text(v, c.errorMessage); }},
}};

}  // namespace

std::span<const FormatKey> FormatKeys() {
    return kFormatKeys;
}
std::span<const InitKey> InitKeys() {
    return kInitKeys;
}

// Finds the key by exact, case-sensitive name, whether or not it applies to the format at hand.
// The pointer refers to the static table, so callers must not free it.
const FormatKey* FindFormatKey(std::string_view name) {
    for (const auto& key : kFormatKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

const InitKey* FindInitKey(std::string_view name) {
    for (const auto& key : kInitKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

// For a banner this gives "fill_rate, latency, latency_jitter, error_code, error_message, fault",
// because the other rows are limited to full-screen or rewarded ads.
std::string FormatKeyList(Network network, AdFormat format) {
    std::string out;
    for (const auto& key : kFormatKeys) {
        if (key.appliesTo(network, format)) {
            out += out.empty() ? "" : ", ";
            out += key.name;
        }
    }
    return out;
}

std::string InitKeyList() {
    std::string out;
    for (const auto& key : kInitKeys) {
        out += out.empty() ? "" : ", ";
        out += key.name;
    }
    return out;
}

std::optional<nlohmann::json> ParseValue(ValueKind kind, std::string_view text) {
    switch (kind) {
        // Text and names cannot fail at this stage, and the text "true" stays a string; apply
        // decides whether a name is known.
        case ValueKind::Text:
        case ValueKind::Name:
            return json(std::string(text));
        case ValueKind::Bool:
            if (text == "true" || text == "1") {
                return json(true);
            }
            if (text == "false" || text == "0") {
                return json(false);
            }
            return std::nullopt;
        case ValueKind::Number: {
            double value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be consumed: "1.5" gives 1.5, but "1.5s" stops at the s and
            // gives nullopt. from_chars also reads "inf" and "nan", which Number later refuses.
            if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
                return std::nullopt;
            }
            return json(value);
        }
    }
    return std::nullopt;
}

std::string Shown(const nlohmann::json& value) {
    return value.dump();
}

}  // namespace fo::sandbox::keys
