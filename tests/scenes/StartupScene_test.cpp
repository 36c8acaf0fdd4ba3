// The start-up scene's structure and its content file.

#include "scenes/StartupSceneFixture.h"

#include "ads/AdmobAppOpen.h"
#include "ads/AdmobBanners.h"
#include "ads/AdmobFullScreen.h"
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using nlohmann::json;

std::filesystem::path ShippedContent() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content/ads.json";
}

TEST(AdsContentFile, TheShippedFileLoadsWithEverySettingsField) {
    const AdsContentLoad load = LoadAdsContent(ShippedContent());
    ASSERT_FALSE(load.error.has_value()) << *load.error;
    const AdsContent& c = load.content;
    EXPECT_TRUE(c.isTestAds);
    EXPECT_EQ(c.MenuSceneName, "Menu");
    ASSERT_FALSE(c.interstitialAdSequences.empty());
    ASSERT_FALSE(c.rewardedAdSequences.empty());
    const std::vector<AdNetwork> both{AdNetwork::ADMOB, AdNetwork::UNITY};
    EXPECT_EQ(c.interstitialAdSequences[0].adNetworks, both);
    EXPECT_EQ(c.rewardedAdSequences[0].adNetworks, both);
    const std::chrono::year_month_day date{std::chrono::year(c.Year),
                                           std::chrono::month(static_cast<unsigned>(c.Month)),
                                           std::chrono::day(static_cast<unsigned>(c.Day))};
    EXPECT_TRUE(date.ok());
    for (std::string_view field : AdSettingsFieldNames()) {
        EXPECT_TRUE(c.positions.contains(field) || c.ids.contains(field)) << field;
    }
}

TEST(AdsContentFile, AMissingFileIsReported) {
    const AdsContentLoad load = LoadAdsContent("/nonexistent/ads.json");
    ASSERT_TRUE(load.error.has_value());
    EXPECT_NE(load.error->find("/nonexistent/ads.json: cannot open"), std::string::npos);
}

struct BadCase {
    const char* name;
    const char* document;
    const char* error;
};

class AdsContentErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdsContentErrorTest, NamesTheField) {
    AdsContent content;
    content.MenuSceneName = "Untouched";
    const auto error = ParseAdsContent(json::parse(GetParam().document), "ads.json", content);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, std::string("ads.json: ") + GetParam().error);
    EXPECT_EQ(content.MenuSceneName, "Untouched") << "nothing applied from a bad file";
}

INSTANTIATE_TEST_SUITE_P(
    Documents, AdsContentErrorTest,
    ::testing::Values(
        BadCase{"UnknownField", R"({"MenuScene": "Menu"})", "MenuScene: unknown field"},
        BadCase{"DayNotANumber", R"({"Day": "1"})", "Day: expected a whole number"},
        BadCase{"TestAdsNotABool", R"({"isTestAds": 1})", "isTestAds: expected true or false"},
        BadCase{"NoSequence", R"({"rewardedAdSequences": []})",
                "rewardedAdSequences: expected a list of at least one sequence (the game asks "
                "for index 0)"},
        BadCase{"NotANetwork", R"({"interstitialAdSequences": [["ADMOB", "CHARTBOOST"]]})",
                "interstitialAdSequences[0]: \"CHARTBOOST\" is not a network; expected \"ADMOB\" "
                "or \"UNITY\""},
        BadCase{"BadPosition", R"({"settings": {"bannerRectPosition": "Middle"}})",
                "settings.bannerRectPosition: expected Bottom, Top, BottomLeft, BottomRight, "
                "TopLeft or TopRight"},
        BadCase{"IdNotText", R"({"settings": {"rewardedAndroid": 5}})",
                "settings.rewardedAndroid: expected a text"},
        BadCase{"NotASettingsField", R"({"settings": {"bannerColour": "red"}})",
                "settings.bannerColour: not an AdSettings field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsContentFile, CommentsAreSkippedAndValuesRead) {
    AdsContent content;
    const auto error = ParseAdsContent(json::parse(R"({
        "_comment": "x", "Day": 2, "Month": 3, "Year": 2031, "isTestAds": false,
        "MenuSceneName": "Hub", "rewardedAdSequences": [["UNITY"], []],
        "settings": {"_note": "y", "bannerSimplePosition": "TopLeft", "NativeAdanceID": "n"}})"),
                                       "ads.json", content);
    ASSERT_FALSE(error.has_value()) << *error;
    EXPECT_EQ(content.Year, 2031);
    EXPECT_FALSE(content.isTestAds);
    EXPECT_EQ(content.MenuSceneName, "Hub");
    ASSERT_EQ(content.rewardedAdSequences.size(), 2u);
    EXPECT_EQ(content.rewardedAdSequences[0].adNetworks, std::vector<AdNetwork>{AdNetwork::UNITY});
    EXPECT_EQ(content.positions.at("bannerSimplePosition"), BannersPosition::TopLeft);
    EXPECT_EQ(content.ids.at("NativeAdanceID"), "n");
}

using StartupSceneTest = AdsInMenuFixture;

TEST_F(StartupSceneTest, HoldsTheAdLayerWiredUnderTheManager) {
    content.isTestAds = false;
    content.ids["NativeAdanceID"] = "native-unit";
    content.positions["bannerSimplePosition02"] = BannersPosition::TopRight;
    Boot();
    AdManager& m = manager();
    EXPECT_EQ(m.gameObject().name(), "AdManager");
    EXPECT_EQ(m.admobHandler->gameObject().parent(), &m.gameObject());
    EXPECT_EQ(m.unityAdsHandler->gameObject().parent(), &m.gameObject());
    ASSERT_NE(m.settings.Get(), nullptr);
    ASSERT_NE(m._consentController.Get(), nullptr);
    EXPECT_EQ(m.settings->NativeAdanceID, "native-unit");
    EXPECT_EQ(m.settings->bannerSimplePosition02, BannersPosition::TopRight);
    EXPECT_EQ(m.caseSwitchInteger02, 6) << "codes computed at creation";
    EXPECT_FALSE(m.isTestAds);
    EXPECT_EQ(m.MenuSceneName, "Menu");

    AdmobHandler& h = admob();
    EXPECT_NE(h.bannerHighECPM.Get(), nullptr);
    EXPECT_NE(h.bannerHighECPM02.Get(), nullptr);
    EXPECT_NE(h.bannerRectHighECPM.Get(), nullptr);
    EXPECT_NE(h.appOpenHighECPM.Get(), nullptr);
    EXPECT_NE(h.interstitialHighECPM.Get(), nullptr);
    EXPECT_NE(h.rewardedInterstitialHighECPM.Get(), nullptr);
    EXPECT_NE(h.rewardedHighECPM.Get(), nullptr);
    EXPECT_EQ(unity().rewardedVideoAdId, "Rewarded_Android") << "Android ids taken at creation";

    ASSERT_NE(m.NativeAd(AdManager::NativeSize::Small).panel.Get(), nullptr);
    ASSERT_NE(m.NativeAd(AdManager::NativeSize::Med).panel.Get(), nullptr);
    ASSERT_NE(m.NativeAd(AdManager::NativeSize::Large).panel.Get(), nullptr);
    EXPECT_TRUE(m.closeButton->IsDescendantOf(m.adLoadingCanvas.Get()));
}

TEST_F(StartupSceneTest, TheCloseButtonHidesTheOverlay) {
    Boot();
    Frame();
    manager().adLoadingCanvas->SetActive(true);
    manager().closeButton->SetActive(true);
    ASSERT_TRUE(manager().closeButton->GetComponent<Button>()->Press());
    EXPECT_FALSE(manager().adLoadingCanvas->activeSelf());
}

TEST_F(StartupSceneTest, EverythingSurvivesTheMenuLoad) {
    BootIntoMenu();
    EXPECT_NE(AdManager::Instance(*engine), nullptr);
    EXPECT_NE(manager().adLoadingCanvas.Get(), nullptr);
    EXPECT_NE(manager()._consentController.Get(), nullptr);
    EXPECT_NE(manager().admobHandler->rewardedHighECPM.Get(), nullptr);
}

TEST_F(StartupSceneTest, WithoutContentTheDefaultsAreUsed) {
    Boot();
    engine->services().Provide<AdsContent>(nullptr);
    engine->Destroy(&manager().gameObject());
    Frame();
    engine->LoadScene(kStartupSceneIndex);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no AdsContent provided"));
    ASSERT_NE(AdManager::Instance(*engine), nullptr);
    EXPECT_EQ(manager().MenuSceneName, "Menu");
    EXPECT_EQ(manager().rewardedAdSequences.size(), 1u);
}

// Both handlers are required children: without them no network is started.
TEST_F(StartupSceneTest, AManagerWithoutHandlersStartsNothing) {
    Boot();
    engine->scenes().Add(5, "Bare",
                         [](Engine& e) { e.CreateObject("Bare")->AddComponent<AdManager>(); });
    engine->Destroy(&manager().gameObject());
    Frame();
    engine->LoadScene(5);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Admob, Unity or Chartboost Ad Handler/Manager is missing!"));
    AdManager* bare = AdManager::Instance(*engine);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->admobHandler.Get(), nullptr);
    Frame(4);  // the first frame copes with the missing handlers
    bare->ShowBanner();
    bare->ExecuteSequence_Interstitial(0);
    Frame(4);
    EXPECT_EQ(Showing(), nullptr);
}

}  // namespace
}  // namespace fo::test
