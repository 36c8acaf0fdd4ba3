/*
 * Tells the public test ad units apart from other unit ids by exact comparison with a fixed list.
 */
#include "platform/sdk/gma/TestAdUnits.h"

#include <array>

namespace fo::gma {

// A test unit added to the header must be listed here too, or it counts as an ordinary unit.
bool IsPublicTestAdUnit(std::string_view adUnitId) {
    constexpr std::array kUnits{
        kTestBannerAndroid,
        kTestBannerIOS,
        kTestAppOpenAndroid,
        kTestAppOpenIOS,
        kTestInterstitialAndroid,
        kTestInterstitialIOS,
        kTestRewardedInterstitialAndroid,
        kTestRewardedInterstitialIOS,
        kTestRewardedAndroid,
        kTestRewardedIOS,
        kTestNative,
    };
    for (auto unit : kUnits) {
        if (unit == adUnitId) {
            return true;
        }
    }
    return false;
}

}  // namespace fo::gma
