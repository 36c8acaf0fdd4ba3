#pragma once
// The ad unit ids of both networks and the banner positions, all set in the start-up scene.
// Code only reads them, except the primary handler, which writes the public test ids into
// the records of the running platform when test ads are on.

#include "ads/AdTypes.h"
#include "platform/engine/Component.h"

#include <string>

class AdSettings : public fo::Component {
public:
    // One ad unit id of the primary network.
    struct AdmobAd {
        std::string highECPMFloorID;
    };

    BannersPosition bannerSimplePosition = BannersPosition::Bottom;
    AdmobAd bannerSimpleAndroid;
    AdmobAd bannerSimpleIOS;
    BannersPosition bannerSimplePosition02 = BannersPosition::Bottom;
    AdmobAd bannerSimpleAndroid02;
    AdmobAd bannerSimpleIOS02;
    BannersPosition bannerRectPosition = BannersPosition::Bottom;
    AdmobAd bannerRectAndroid;
    AdmobAd bannerRectIOS;
    AdmobAd appOpenAndroid;
    AdmobAd appOpenIOS;
    AdmobAd interstitialAndroid;
    AdmobAd interstitialIOS;
    AdmobAd rewardedInterstitialAndroid;
    AdmobAd rewardedInterstitialIOS;
    AdmobAd rewardedAndroid;
    AdmobAd rewardedIOS;
    std::string NativeAdanceID;  // one native unit for both platforms

    std::string unityAppIDAndroid;
    std::string unityBannerIDAndroid;
    std::string unityInterstitialIDAndroid;
    std::string unityRewardVideoIDAndroid;
    std::string unityAppIDIOS;
    std::string unityBannerIDIOS;
    std::string unityInterstitialIDIOS;
    std::string unityRewardVideoIDIOS;

    std::string TypeName() const override { return "AdSettings"; }
};

// Kept for code that names the record without its enclosing class.
using AdmobAd = AdSettings::AdmobAd;
