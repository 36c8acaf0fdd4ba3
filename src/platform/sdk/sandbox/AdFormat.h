#pragma once
// The ad networks and ad formats the sandbox simulates, with the names used in
// content/sandbox.json and by the automation commands.

#include <optional>
#include <span>
#include <string_view>

namespace fo::sandbox {

enum class Network { Gma, UnityAds };

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native };

// "gma", "unityads".
const char* ToString(Network network);
// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open", "native".
const char* ToString(AdFormat format);

// Accepts the file names and the game's own names ("admob", "unity"), any case.
std::optional<Network> ParseNetwork(std::string_view text);
std::optional<AdFormat> ParseAdFormat(std::string_view text);

// The formats each network serves, in file order.
std::span<const AdFormat> FormatsOf(Network network);
bool Serves(Network network, AdFormat format);

// Interstitial, rewarded, rewarded interstitial and app-open ads cover the screen.
bool IsFullScreen(AdFormat format);
// Rewarded and rewarded interstitial ads grant a reward.
bool IsRewardedKind(AdFormat format);

}  // namespace fo::sandbox
