/*
 * Holds the sandbox's settings, fills in their defaults and changes them from text commands. The
 * constructor creates one entry for each network and served format, and the Format and Init
 * accessors rely on those entries being there. Set resolves network, format and key in turn, then
 * validates through the shared key tables on a copy and stores it only on success. The setters
 * return an empty optional when they succeed and a full error message otherwise. Placement formats
 * live in a separate map, with a guess from the name as fallback.
 */
#include "platform/sdk/sandbox/SandboxConfig.h"

#include "platform/sdk/sandbox/ConfigKeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cctype>

namespace fo::sandbox {
namespace {

// Times are in seconds. closeAfter is 0 for banner and native, which do not cover the screen.
struct FormatDefaults {
    AdFormat format;
    double latency;
    double closeAfter;
};

// A full-screen ad that closes itself stands for a player who watched it; rewarded videos
// run longer than interstitials, as on a phone.
constexpr FormatDefaults kDefaults[] = {
    {AdFormat::Banner, 0.8, 0.0},    {AdFormat::Interstitial, 1.0, 5.0},
    {AdFormat::Rewarded, 1.5, 15.0}, {AdFormat::RewardedInterstitial, 1.5, 15.0},
    {AdFormat::AppOpen, 1.0, 5.0},   {AdFormat::Native, 1.0, 0.0},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string FormatList(Network network) {
    std::string out;
    for (AdFormat f : FormatsOf(network)) {
        out += out.empty() ? "" : ", ";
        out += ToString(f);
    }
    return out;
}

}  // namespace

const char* ToString(FaultMode mode) {
    switch (mode) {
        case FaultMode::None:
            return "none";
        case FaultMode::Duplicate:
            return "duplicate";
        case FaultMode::Never:
            return "never";
        case FaultMode::Neither:
            return "neither";
    }
    return "none";
}

const char* ToString(WatchOutcome outcome) {
    switch (outcome) {
        case WatchOutcome::Complete:
            return "complete";
        case WatchOutcome::Skip:
            return "skip";
        case WatchOutcome::Unknown:
            return "unknown";
    }
    return "complete";
}

const char* ToString(ConsentRegion region) {
    return region == ConsentRegion::Eea ? "eea" : "other";
}

const char* ToString(ConsentAnswer answer) {
    return answer == ConsentAnswer::Accept ? "accept" : "decline";
}

// Ignores case and knows no network, so a caller that must refuse "unknown" has to do so itself.
std::optional<WatchOutcome> ParseWatchOutcome(std::string_view text) {
    const std::string name = Lower(text);
    if (name == "complete") {
        return WatchOutcome::Complete;
    }
    if (name == "skip") {
        return WatchOutcome::Skip;
    }
    if (name == "unknown") {
        return WatchOutcome::Unknown;
    }
    return std::nullopt;
}

// Creates nine entries, six for Gma and three for UnityAds. UnityAds rewarded, for example, starts
// with latency 1.5, closeAfter 15 and its own no-fill message. A format without a row in kDefaults
// would keep the initial values of FormatConfig.
SandboxConfig::SandboxConfig() {
    for (Network network : {Network::Gma, Network::UnityAds}) {
        init_[network] = InitConfig{};
        for (AdFormat format : FormatsOf(network)) {
            FormatConfig config;
            for (const auto& d : kDefaults) {
                if (d.format == format) {
                    config.latency = d.latency;
                    config.closeAfter = d.closeAfter;
                }
            }
            if (network == Network::UnityAds) {
                config.errorMessage = "No fill for placement.";
            }
            formats_[{network, format}] = config;
        }
    }
}

// The assert disappears in builds with NDEBUG, so a caller must establish Serves beforehand, as
// Set does.
const FormatConfig& SandboxConfig::Format(Network network, AdFormat format) const {
    auto it = formats_.find({network, format});
    assert(it != formats_.end() && "ask only for a format the network serves (sandbox::Serves)");
    return it->second;
}

FormatConfig& SandboxConfig::Format(Network network, AdFormat format) {
    auto it = formats_.find({network, format});
    assert(it != formats_.end() && "ask only for a format the network serves (sandbox::Serves)");
    return it->second;
}

// at() throws on a missing key, but the constructor has filled in both networks.
const InitConfig& SandboxConfig::Init(Network network) const {
    return init_.at(network);
}
InitConfig& SandboxConfig::Init(Network network) {
    return init_.at(network);
}

// The map is searched with the id exactly as given; only the guess from the name ignores case.
// Banner is tested before reward, so "Reward_Banner" becomes a banner, while "RewardedVideo"
// becomes rewarded.
AdFormat SandboxConfig::PlacementFormat(const std::string& placementId) const {
    if (auto it = placements_.find(placementId); it != placements_.end()) {
        return it->second;
    }
    const std::string name = Lower(placementId);
    if (name.find("banner") != std::string::npos) {
        return AdFormat::Banner;
    }
    if (name.find("reward") != std::string::npos) {
        return AdFormat::Rewarded;
    }
    return AdFormat::Interstitial;
}

// Mapping the same id again replaces its earlier format.
void SandboxConfig::SetPlacementFormat(std::string placementId, AdFormat format) {
    assert(Serves(Network::UnityAds, format) &&
           "map second-network placements only to banner, interstitial or rewarded");
    placements_[std::move(placementId)] = format;
}

// Each stage returns its own error and lists the valid choices, so a later stage can rely on the
// earlier ones. Names of networks and formats ignore case, but keys must match exactly.
std::optional<std::string> SandboxConfig::Set(std::string_view networkName,
                                              std::string_view formatName, std::string_view key,
                                              std::string_view value) {
    const std::string where = fmt::format("ads-config {} {} {}", networkName, formatName, key);
    auto network = ParseNetwork(networkName);
    if (!network) {
        return fmt::format("{}: unknown network \"{}\" (networks: gma, unityads)", where,
                           networkName);
    }
    if (Lower(formatName) == "init") {
        const keys::InitKey* initKey = keys::FindInitKey(key);
        if (!initKey) {
            return fmt::format("{}: unknown key \"{}\" (keys: {})", where, key,
                               keys::InitKeyList());
        }
        // If the text does not parse, it is passed on as a json string so that apply refuses it in
        // its own words. Latency "fast" thus yields "expected a number of seconds, 0 or more, got
        // fast". Applying to a copy leaves the live settings untouched on failure.
        auto parsed = keys::ParseValue(initKey->kind, value);
        InitConfig updated = Init(*network);
        auto expected =
            initKey->apply(updated, parsed.value_or(nlohmann::json(std::string(value))));
        if (expected) {
            return fmt::format("{}: {}, got {}", where, *expected, value);
        }
        Init(*network) = updated;
        return std::nullopt;
    }
    auto format = ParseAdFormat(formatName);
    // The order matters, as *format may be read only once parsing has succeeded. "app_open" parses
    // but is refused for unityads, whose list reads "init, banner, interstitial, rewarded".
    if (!format || !Serves(*network, *format)) {
        return fmt::format("{}: {} has no format \"{}\" (formats: init, {})", where,
                           ToString(*network), formatName, FormatList(*network));
    }
    const keys::FormatKey* formatKey = keys::FindFormatKey(key);
    // A key that exists but does not apply, such as close_after on a banner, is reported as
    // unknown too, and the list shows only keys that do apply.
    if (!formatKey || !formatKey->appliesTo(*network, *format)) {
        return fmt::format("{}: unknown key \"{}\" for {} (keys: {})", where, key,
                           ToString(*format), keys::FormatKeyList(*network, *format));
    }
    auto parsed = keys::ParseValue(formatKey->kind, value);
    FormatConfig updated = Format(*network, *format);
    auto expected =
        formatKey->apply(updated, *network, parsed.value_or(nlohmann::json(std::string(value))));
    if (expected) {
        return fmt::format("{}: {}, got {}", where, *expected, value);
    }
    // Or-assignment makes the flags stick: a later change of latency does not clear them. Setting
    // fill_rate to the value it already has still raises its flag.
    updated.fillRateSetAtRunTime |= key == "fill_rate";
    updated.faultSetAtRunTime |= key == "fault";
    Format(*network, *format) = updated;
    return std::nullopt;
}

// Ignores case, and leaves the region as it was when the text is not recognised.
std::optional<std::string> SandboxConfig::SetConsentRegion(std::string_view region) {
    const std::string name = Lower(region);
    if (name == "eea") {
        consent.region = ConsentRegion::Eea;
    } else if (name == "other") {
        consent.region = ConsentRegion::Other;
    } else {
        return fmt::format("consent-region: expected eea or other, got {}", region);
    }
    return std::nullopt;
}

// Follows the same contract as SetConsentRegion: the stored answer changes only when the text is
// recognised.
std::optional<std::string> SandboxConfig::SetConsentAnswer(std::string_view answer) {
    const std::string name = Lower(answer);
    if (name == "accept") {
        consent.answer = ConsentAnswer::Accept;
    } else if (name == "decline") {
        consent.answer = ConsentAnswer::Decline;
    } else {
        return fmt::format("consent-answer: expected accept or decline, got {}", answer);
    }
    return std::nullopt;
}

}  // namespace fo::sandbox
