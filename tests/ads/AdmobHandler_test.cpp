// The primary handler: ad unit ids per platform with and without test ads, and the SDK's
// one-time initialisation with the requests it makes.

#include "AdmobFixture.h"

#include <ostream>

#include "platform/sdk/gma/GmaSdk.h"

#include <string>
#include <vector>

namespace admob_test {
namespace {

using fo::RuntimePlatform;
using fo::sandbox::AdFormat;

// Checks the ad handler from two sides: which ad unit ids its components and the settings hold
// after setup, and which requests its SDK start-up makes. Build creates the handler with its
// components but leaves the SDK alone; InitAdmobMobileAds, or a request made too early, starts it,
// and Seconds lets the answers arrive. One table-driven test compares the ids, while the other
// tests each work on their own build. Results are read from component fields, the handler's ready
// flags and the captured log.
struct IdCase {
    const char* label;
    RuntimePlatform platform;
    bool testAds;
    // What the components are given, slot 1 to rewarded, and the settings afterwards.
    std::vector<std::string> componentIds;
    // Same slot order as componentIds. Test ids overwrite the settings records themselves, so a
    // row expects either the whole test list or the whole production list here.
    std::vector<std::string> androidRecords;
    std::vector<std::string> iosRecords;
    // One id serves both platforms: it becomes kNativeTest for test ads on Android or iOS and
    // stays "native" in the other three rows.
    std::string native;

    // GoogleTest finds this function through argument-dependent lookup and prints the label in its
    // messages instead of the bytes of the struct.
    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.label; }
};

// AdmobTest is already a fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class AdmobIdsTest : public AdmobTest, public ::testing::WithParamInterface<IdCase> {};

// Slot order: banner, second banner, rectangle banner, app open, interstitial, rewarded
// interstitial, rewarded. The first three ids are equal, so a mix-up among the banners shows only
// against a production list.
const std::vector<std::string> kAndroidTest = {
    "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/6300978111",
    "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/9257395921",
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5354046379",
    "ca-app-pub-3940256099942544/5224354917"};
const std::vector<std::string> kIOSTest = {
    "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/2934735716",
    "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/5575463023",
    "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/6978759866",
    "ca-app-pub-3940256099942544/1712485313"};
// All seven values differ, so two swapped slots fail the comparison. They must match what the
// settings hold after Build when no test ids are applied.
const std::vector<std::string> kAndroidProduction = {
    "android-banner",       "android-banner02", "android-rect",    "android-appopen",
    "android-interstitial", "android-rewinter", "android-rewarded"};
const std::vector<std::string> kIOSProduction = {"ios-banner",  "ios-banner02",     "ios-rect",
                                                 "ios-appopen", "ios-interstitial", "ios-rewinter",
                                                 "ios-rewarded"};
// A platform that is neither Android nor iOS gives its components empty ids, even with test ads
// on. The count of seven must equal the number of slots, or the vectors differ in size.
const std::vector<std::string> kNone(7, "");
constexpr const char* kNativeTest = "ca-app-pub-3940256099942544/2247696110";

TEST_P(AdmobIdsTest, ComponentsGetThePlatformsIdsAndTestIdsReplaceOnlyThatPlatformsRecords) {
    const IdCase& c = GetParam();
    Build(nullptr, c.testAds, c.platform);

    // The rewarded interstitial and the rewarded component both call their field rewardedAdID, so
    // here the object, not the field name, decides the slot.
    const std::vector<std::string> given = {
        banner->bannerAdID,    banner02->bannerAdID02,         bannerRect->bannerAdID,
        appOpen->appopenAdID,  interstitial->interstitialAdID, rewardedInterstitial->rewardedAdID,
        rewarded->rewardedAdID};
    EXPECT_EQ(given, c.componentIds);
    // Read separately from the components: test ids written to the wrong platform's records would
    // show here even if the components had received the right ones.
    const std::vector<std::string> android = {settings->bannerSimpleAndroid.highECPMFloorID,
                                              settings->bannerSimpleAndroid02.highECPMFloorID,
                                              settings->bannerRectAndroid.highECPMFloorID,
                                              settings->appOpenAndroid.highECPMFloorID,
                                              settings->interstitialAndroid.highECPMFloorID,
                                              settings->rewardedInterstitialAndroid.highECPMFloorID,
                                              settings->rewardedAndroid.highECPMFloorID};
    const std::vector<std::string> ios = {settings->bannerSimpleIOS.highECPMFloorID,
                                          settings->bannerSimpleIOS02.highECPMFloorID,
                                          settings->bannerRectIOS.highECPMFloorID,
                                          settings->appOpenIOS.highECPMFloorID,
                                          settings->interstitialIOS.highECPMFloorID,
                                          settings->rewardedInterstitialIOS.highECPMFloorID,
                                          settings->rewardedIOS.highECPMFloorID};
    EXPECT_EQ(android, c.androidRecords);
    EXPECT_EQ(ios, c.iosRecords);
    EXPECT_EQ(settings->NativeAdanceID, c.native);
}

// The OtherTest row shows that the test flag alone replaces nothing: components get kNone while
// both record lists and the native id keep their production values. In AndroidTest the components
// and Android records equal kAndroidTest, and the iOS records stay at kIOSProduction.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdmobIdsTest,
    ::testing::Values(IdCase{"AndroidTest", RuntimePlatform::Android, true, kAndroidTest,
                             kAndroidTest, kIOSProduction, kNativeTest},
                      IdCase{"IOSTest", RuntimePlatform::IPhonePlayer, true, kIOSTest,
                             kAndroidProduction, kIOSTest, kNativeTest},
                      IdCase{"OtherTest", RuntimePlatform::Other, true, kNone, kAndroidProduction,
                             kIOSProduction, "native"},
                      IdCase{"AndroidProduction", RuntimePlatform::Android, false,
                             kAndroidProduction, kAndroidProduction, kIOSProduction, "native"},
                      IdCase{"IOSProduction", RuntimePlatform::IPhonePlayer, false, kIOSProduction,
                             kAndroidProduction, kIOSProduction, "native"}),
    [](const auto& info) { return std::string(info.param.label); });

// Setup alone fills these fields; the SDK is never started. The three positions 2, 3 and 6 differ,
// so a banner set that took another's position fails.
TEST_F(AdmobTest, SetupNamesTheComponentsAndGivesEachBannerSetItsPositionAndKind) {
    Build();
    EXPECT_EQ(banner->bannerName, "Banner_HighECPM");
    EXPECT_EQ(banner->bannerPosition, 2);  // Top
    EXPECT_EQ(banner->bannerType, BannerType::SimpleBanner);
    EXPECT_EQ(banner02->bannerName02, "Banner_HighECPM02");
    EXPECT_EQ(banner02->bannerPosition02, 3);  // BottomLeft
    EXPECT_EQ(banner02->bannerType02, BannerType::SimpleBanner);
    EXPECT_EQ(bannerRect->bannerName, "BannerRect_HighECPM");
    EXPECT_EQ(bannerRect->bannerPosition, 6);  // TopRight
    EXPECT_EQ(bannerRect->bannerType, BannerType::BannerRect);
    EXPECT_EQ(appOpen->appopenAdName, "AppOpen_HighECPM");
    EXPECT_EQ(interstitial->interstitialName, "Interstitial_HighECPM");
    EXPECT_EQ(rewardedInterstitial->rewardedName, "RewardedInterstitial_HighECPM");
    EXPECT_EQ(rewarded->rewardedName, "Rewarded_HighECPM");
}

// A changed id therefore has an effect only if it is written to the settings before setup runs.
TEST_F(AdmobTest, IdsAreCopiedAtSetupSoLaterSettingsChangesDoNotReachTheComponents) {
    Build();
    settings->interstitialAndroid.highECPMFloorID = "changed";
    EXPECT_EQ(interstitial->interstitialAdID, "android-interstitial");
}

// The first argument asks for the interstitial and the second for the rewarded ad; when both are
// true the first one wins. App open and banner ads load here as well, without an argument of their
// own.
TEST_F(AdmobTest, InitialisationRequestsAppOpenBannersAndTheInterstitialButNoRewardedAd) {
    Build();
    handler->InitAdmobMobileAds(true, true);
    EXPECT_FALSE(handler->isInitialized);  // the SDK answers later, through the dispatcher
    // One second covers both the SDK's answer and the loads that its completion sets off, so the
    // ready flags can be read straight after.
    Seconds(1.0);

    EXPECT_TRUE(handler->isInitialized);
    EXPECT_TRUE(log.Contains("ADMOB Initialized: com.google.android.gms.ads.MobileAds: ready"));
    EXPECT_TRUE(sdk->Gma().IOSAppPauseOnBackground());
    EXPECT_TRUE(handler->IsAnyAppOpenAdReady);
    EXPECT_TRUE(handler->IsAnyInterstitialAdReady);
    EXPECT_TRUE(banner->isBannerLoaded);
    EXPECT_TRUE(banner02->isBannerLoaded02);
    EXPECT_TRUE(bannerRect->isBannerLoaded);
    // (true, true) means the interstitial only: the first rewarded request comes later.
    EXPECT_FALSE(log.Contains("Rewarded interstitial ad loaded"));
    EXPECT_EQ(rewardedInterstitial->rewardedInterstitialAd, nullptr);
    EXPECT_FALSE(handler->IsAnyRewardedAdReady);
}

// With the first argument false the second one counts. The interstitial pointer stays null, which
// shows that an ad nobody asked for is not loaded.
TEST_F(AdmobTest, InitialisationWithOnlyRewardedAskedRequestsTheRewardedInterstitial) {
    Build();
    handler->InitAdmobMobileAds(false, true);
    Seconds(1.5);
    EXPECT_NE(rewardedInterstitial->rewardedInterstitialAd, nullptr);
    EXPECT_TRUE(handler->IsAnyRewardedAdReady);
    EXPECT_EQ(interstitial->interstitialAd, nullptr);
}

// Calls made while the start is pending are not merged: two calls give two completions and a count
// of 2. Once a completion has run, the third call starts nothing, so the count stays at 2.
TEST_F(AdmobTest, EachCallBeforeTheFirstCompletionRunsTheCompletionStepsAndLaterCallsNothing) {
    Build();
    handler->InitAdmobMobileAds(false, false);
    handler->InitAdmobMobileAds(false, false);
    Seconds(1.0);
    EXPECT_EQ(log.Count("ADMOB Initialized: "), 2);

    handler->InitAdmobMobileAds(true, true);
    Seconds(1.0);
    EXPECT_EQ(log.Count("ADMOB Initialized: "), 2);
}

// Each of the four calls finds the SDK not yet initialised and starts it instead of sending its
// own request.
TEST_F(AdmobTest, RequestsBeforeInitialisationOnlyStartIt) {
    Build();
    handler->RequestNewInterstitial();
    handler->RequestNewRewardedAd();
    handler->RequestNewAppOpenAd();
    handler->ShowSimpleBanner();
    // These two checks must come before the wait, because the completion steps load the banners
    // themselves.
    EXPECT_FALSE(log.Contains("Loading banner ad."));
    EXPECT_EQ(banner->bannerView, nullptr);
    Seconds(1.5);
    // Four starts, four completions; the first asked for the interstitial, the second for
    // the rewarded ad, so both load, each once per completion that asked.
    EXPECT_EQ(log.Count("ADMOB Initialized: "), 4);
    EXPECT_TRUE(handler->IsAnyInterstitialAdReady);
    EXPECT_TRUE(handler->IsAnyRewardedAdReady);
}

TEST_F(AdmobTest, AMissingComponentReferenceIsLoggedAndShowsReportNothingShown) {
    Build();
    // Initialising first takes the calls below past the "not initialised" path, so that they reach
    // the cleared references.
    InitializePrimary();
    handler->interstitialHighECPM = nullptr;
    handler->rewardedInterstitialHighECPM = nullptr;
    handler->rewardedHighECPM = nullptr;
    // Forces the ready flag, so that the false from ShowInterstitial comes from the null component
    // and not from an ad that is still loading.
    handler->IsAnyInterstitialAdReady = true;
    EXPECT_FALSE(handler->ShowInterstitial());
    EXPECT_FALSE(handler->ShowRewardedAd());
    handler->RequestNewRewardedAd();
    EXPECT_TRUE(
        log.Contains(fo::LogLevel::Error, "AdmobHandler.rewardedInterstitialHighECPM is not set"));
}

}  // namespace
}  // namespace admob_test
