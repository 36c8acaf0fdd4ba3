/*
 * Translates networks and ad formats to and from their text names, and answers which network
 * serves which format. Two constant arrays hold the served formats: FormatsOf hands them out as
 * spans and Serves searches them. ParseAdFormat compares against ToString, so in this code each
 * format name is spelled in one place. Nothing here is mutable, so the calls need no order.
 */
#include "platform/sdk/sandbox/AdFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace fo::sandbox {
namespace {

// Also the list ParseAdFormat searches, so a format missing here could not be parsed for either
// network.
constexpr std::array kGmaFormats{AdFormat::Banner,   AdFormat::Interstitial,
                                 AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                 AdFormat::AppOpen,  AdFormat::Native};
constexpr std::array kUnityFormats{AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

const char* ToString(Network network) {
    switch (network) {
        case Network::Gma:
            return "gma";
        case Network::UnityAds:
            return "unityads";
    }
    return "?";
}

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Native:
            return "native";
    }
    return "?";
}

std::optional<Network> ParseNetwork(std::string_view text) {
    const std::string name = Lower(text);
    if (name == "gma" || name == "admob") {
        return Network::Gma;
    }
    if (name == "unityads" || name == "unity") {
        return Network::UnityAds;
    }
    return std::nullopt;
}

// Success says nothing about the network: "app_open" parses, yet UnityAds does not serve it, so
// pair this with Serves.
std::optional<AdFormat> ParseAdFormat(std::string_view text) {
    const std::string name = Lower(text);
    for (AdFormat format : kGmaFormats) {
        if (name == ToString(format)) {
            return format;
        }
    }
    return std::nullopt;
}

// The span views a static array and stays valid for the whole run.
std::span<const AdFormat> FormatsOf(Network network) {
    if (network == Network::Gma) {
        return kGmaFormats;
    }
    return kUnityFormats;
}

bool Serves(Network network, AdFormat format) {
    auto formats = FormatsOf(network);
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

bool IsFullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
           format == AdFormat::RewardedInterstitial || format == AdFormat::AppOpen;
}

bool IsRewardedKind(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace fo::sandbox
