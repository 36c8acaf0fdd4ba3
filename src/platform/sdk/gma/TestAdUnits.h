#pragma once
// The primary network's public test ad units. The sandbox fills them every time, whatever
// the fill rate and fault mode say (no network still fails them).

#include <string_view>

namespace fo::gma {

inline constexpr std::string_view kTestBannerAndroid = "ca-app-pub-3940256099942544/6300978111";
inline constexpr std::string_view kTestBannerIOS = "ca-app-pub-3940256099942544/2934735716";
inline constexpr std::string_view kTestAppOpenAndroid = "ca-app-pub-3940256099942544/9257395921";
inline constexpr std::string_view kTestAppOpenIOS = "ca-app-pub-3940256099942544/5575463023";
inline constexpr std::string_view kTestInterstitialAndroid =
    "ca-app-pub-3940256099942544/1033173712";
inline constexpr std::string_view kTestInterstitialIOS = "ca-app-pub-3940256099942544/4411468910";
inline constexpr std::string_view kTestRewardedInterstitialAndroid =
    "ca-app-pub-3940256099942544/5354046379";
inline constexpr std::string_view kTestRewardedInterstitialIOS =
    "ca-app-pub-3940256099942544/6978759866";
inline constexpr std::string_view kTestRewardedAndroid = "ca-app-pub-3940256099942544/5224354917";
inline constexpr std::string_view kTestRewardedIOS = "ca-app-pub-3940256099942544/1712485313";
inline constexpr std::string_view kTestNative = "ca-app-pub-3940256099942544/2247696110";

bool IsPublicTestAdUnit(std::string_view adUnitId);

}  // namespace fo::gma
