#pragma once
// The primary network's four full-screen formats. Each Load answers once through its
// future with an ad or an error (or, in the `neither` fault mode, with neither); each ad
// shows once.

#include "platform/sdk/gma/FullScreenAd.h"

namespace fo::gma {

class InterstitialAd final : public FullScreenAd {
public:
    explicit InterstitialAd(detail::AdInit init) : FullScreenAd(std::move(init)) {}
    static Future<AdLoadResult<InterstitialAd>> Load(GmaSdk& sdk, const std::string& adUnitId,
                                                     const AdRequest& request);
    Future<void> Show() { return ShowAd(nullptr); }
};

class RewardedAd final : public FullScreenAd {
public:
    explicit RewardedAd(detail::AdInit init) : FullScreenAd(std::move(init)) {}
    static Future<AdLoadResult<RewardedAd>> Load(GmaSdk& sdk, const std::string& adUnitId,
                                                 const AdRequest& request);
    // The reward callback comes once the video was watched to the end, never when skipped.
    Future<void> Show(UserEarnedRewardCallback onUserEarnedReward) {
        return ShowAd(std::move(onUserEarnedReward));
    }
};

class RewardedInterstitialAd final : public FullScreenAd {
public:
    explicit RewardedInterstitialAd(detail::AdInit init) : FullScreenAd(std::move(init)) {}
    static Future<AdLoadResult<RewardedInterstitialAd>> Load(GmaSdk& sdk,
                                                             const std::string& adUnitId,
                                                             const AdRequest& request);
    Future<void> Show(UserEarnedRewardCallback onUserEarnedReward) {
        return ShowAd(std::move(onUserEarnedReward));
    }
};

class AppOpenAd final : public FullScreenAd {
public:
    explicit AppOpenAd(detail::AdInit init) : FullScreenAd(std::move(init)) {}
    static Future<AdLoadResult<AppOpenAd>> Load(GmaSdk& sdk, const std::string& adUnitId,
                                                const AdRequest& request);
    Future<void> Show() { return ShowAd(nullptr); }
};

}  // namespace fo::gma
