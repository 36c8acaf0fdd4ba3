// The menu scene as the game builds it: its panels wired to the menu's screens, the level
// list into the gameplay scene, the settings, the daily rewards and the no-network panel.

#include "scenes/MenuScene.h"

#include "ads/AdsContent.h"
#include "core/MenuContent.h"
#include "core/ScreenLayouts.h"
#include "extras/PushNotifications.h"
#include "extras/StoreSettings.h"
#include "flow/LevelSelect.h"
#include "flow/MenuFixture.h"
#include "flow/SettingsApplier.h"
#include "platform/app/LocalClock.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/packages/DailyRewards.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/sdk/gma/BannerFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClearance.h"
#include "platform/ui/UiSystem.h"
#include "scenes/ScreenLayoutApply.h"
#include "shop/ShopContent.h"

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the menu scene and plays it like a user: tests press buttons by their path in the scene and
// check which panels are active, what was saved, which addresses were opened and which scene is
// loaded. The fixture fills in content, addresses, ad settings and a fixed local date, provides
// them as services and registers the scene, but loads nothing until Open(). A test therefore
// changes saves or content first, calls Open(), then presses and lets time pass. The last test
// instead walks the canvas's panels at several aspects and reports whatever is obstructed.
constexpr const char* kLevelList = "MenuCanvas/LevelSelectionPanel/LevelList/Content/";

// The engine, UI, store and clock come from the base class, so they outlive the members declared
// here. Services are handed over by address, which is why a test can still edit the content,
// addresses or ads after the constructor has run.
class MenuSceneTest : public menu_test::MenuTest {
protected:
    MenuSceneTest() {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        app.SetIdentity("Field Ops", "com.fieldops.game");
        addresses.storePage = "https://play.google.com/store/apps/details?id=com.fieldops.game";
        addresses.developerPage = "https://play.google.com/store/apps/dev?id=42";
        addresses.privacyPolicy = "https://fieldops.example.com/privacy";
        addresses.shareStoreSite = "https://play.google.com";
        addresses.promotedGames = {{"Promo_A", "https://play.google.com/store/apps/details?id=a"},
                                   {"Promo_B", "market://details?id=b"},
                                   {"Promo_C", "https://play.google.com/store/apps/details?id=c"}};
        // The banner skips games whose picture is not in the atlas, so these three are defined. A
        // test that adds a game without defining its picture gets one with no art.
        for (const PromotedGame& game : addresses.promotedGames) {
            ui->atlas().Define(game.picture, {.shape = fo::SpriteShape::RoundedRect});
        }
        // The release date has come: the promotion banner shows.
        ads.Year = 2026;
        ads.Month = 1;
        ads.Day = 1;
        // A fixed date, 15 June 2026, keeps the release check independent of the machine's own
        // date.
        localClock.SetSource(
            [] { return std::chrono::sys_days{std::chrono::year{2026} / 6 / 15}; });
        engine.AddSystem(&sdk);
        sdk.ProvideServices(engine.services());
        engine.services().Provide<fo::ClipLibrary>(&clips);
        engine.services().Provide<MenuContent>(&content);
        engine.services().Provide<StoreSettings>(&addresses);
        engine.services().Provide<AdsContent>(&ads);
        engine.services().Provide<fo::LocalClock>(&localClock);
        RegisterMenuScene(engine);
        engine.scenes().Add(2, "GamePlay", [](fo::Engine& e) { e.CreateObject("Level"); });
    }
    ~MenuSceneTest() override {
        // The engine outlives this class's members, so it must let go of the SDK before the SDK is
        // destroyed. The data directory is removed last, after the SDK core has shut down.
        engine.RemoveSystem(&sdk);
        engine.Shutdown();
        sdk.Core().Shutdown();
        std::filesystem::remove_all(dataDir);
    }

    void Open() {
        engine.LoadScene(kMenuSceneIndex);
        Frames(2);
    }
    // Records a failure but does not stop the test, so the callers below check for null. Inactive
    // objects are found too, which lets Active() tell a hidden panel from a missing one.
    fo::GameObject* At(const std::string& path) {
        fo::GameObject* object = engine.Find(path);
        EXPECT_TRUE(object) << path;
        return object;
    }
    // False can mean a missing object, no button on it, or a button that refuses the press, as a
    // locked level's does. A missing object also fails the test through At(), so
    // EXPECT_FALSE(Press(...)) cannot pass on a misspelt path.
    bool Press(const std::string& path) {
        fo::GameObject* object = At(path);
        auto* button = object ? object->GetComponent<fo::Button>() : nullptr;
        return button && button->Press();
    }
    bool Active(const std::string& path) {
        fo::GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }
    // Pages count from 0 and levels from 1, running on across pages: Level(1, 9) ends in "Page
    // 1/Level 9".
    static std::string Level(int page, int level) {
        return std::string(kLevelList) + "Page " + std::to_string(page) + "/Level " +
               std::to_string(level);
    }

    std::string Picture(const char* path) {
        fo::GameObject* object = At(path);
        auto* image = object ? object->GetComponent<fo::Image>() : nullptr;
        return image ? image->spriteName() : std::string("(no image)");
    }

    fo::ClipLibrary clips;
    MenuContent content;
    StoreSettings addresses;
    AdsContent ads;
    fo::LocalClock localClock{clock};
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("fo-menu-scene-" + std::to_string(::getpid()));
    // Must stay below dataDir: members are initialised in the order they are declared, and this
    // one's constructor takes that path.
    fo::SdkSandbox sdk{clock, engine.dispatcher(), app, store, dataDir, {}};
};

constexpr const char* kMainMenu = "MenuCanvas/MainMenuPanel/";
constexpr const char* kBanner = "MenuCanvas/MainMenuPanel/CrossPromoBanner";

TEST_F(MenuSceneTest, LevelListHoldsEveryLevelOnThreePages) {
    Open();
    for (int level = 1; level <= 17; ++level) {
        // Five, five and seven levels: level 5 is on page 0, level 6 on page 1, and 11 to 17 are
        // on page 2.
        const int page = level <= 5 ? 0 : level <= 10 ? 1 : 2;
        fo::GameObject* button = At(Level(page, level));
        ASSERT_TRUE(button);
        ASSERT_GE(button->children().size(), 2u);
        EXPECT_EQ(button->children()[1]->name(), "Highlight");
    }
    EXPECT_TRUE(Active("MenuCanvas/MainMenuPanel"));
    EXPECT_FALSE(Active("MenuCanvas/LevelSelectionPanel"));
}

TEST_F(MenuSceneTest, PlayChooseALevelAndTheLoadingPanelStartsTheGameplayScene) {
    Open();
    EXPECT_EQ(engine.FindObjectOfType<SettingsApplier>()->BGMusic->clip()->name(), "MenuMusic");
    EXPECT_TRUE(
        engine.FindWithTag(kBackgroundMusicTag)->GetComponent<fo::AudioSource>()->isPlaying());
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/PlayButton"));
    EXPECT_TRUE(Active("MenuCanvas/LevelSelectionPanel"));
    EXPECT_TRUE(Active(Level(0, 1) + "/Highlight"));
    EXPECT_FALSE(Press(Level(0, 2))) << "level 2 is locked on a first run";
    ASSERT_TRUE(Press(Level(0, 1)));
    EXPECT_EQ(store.GetInt("LevelNumber"), 1);
    EXPECT_TRUE(Active("MenuCanvas/LoadingPanel"));
    // Brackets the wait: 0.2 s before its end the menu is still the active scene. The second call
    // waits a whole loaderWait again plus 0.5 s, which leaves ample time for the load.
    Seconds(content.loaderWait - 0.2);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    Seconds(content.loaderWait + 0.5);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(MenuSceneTest, SettingsDifficultyShowsTheMediumListAtOnce) {
    store.SetInt("DontRepeate", 1);
    // Saves are written before Open(). Easy is unlocked up to level 9, so the highlight sits
    // there, on page 1; medium is unlocked up to 4, which puts it on page 0.
    store.SetInt("EasyLevelUnlock", 9);
    store.SetInt("MediamLevelUnlock", 4);
    Open();
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/PlayButton"));
    EXPECT_TRUE(Active(Level(1, 9) + "/Highlight"));
    ASSERT_TRUE(Press("MenuCanvas/LevelSelectionPanel/BackButton"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/SettingsButton"));
    auto* difficulty = At("MenuCanvas/SettingsPanel/DifficultyList")->GetComponent<fo::Dropdown>();
    // Index 1 is Medium. The scene is not loaded again afterwards, so the level list has to follow
    // the new setting when it is next opened.
    ASSERT_TRUE(difficulty->Choose(1));
    EXPECT_EQ(difficulty->captionText()->text(), "Medium");
    ASSERT_TRUE(Press("MenuCanvas/SettingsPanel/BackButton"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/PlayButton"));
    EXPECT_TRUE(Active(Level(0, 4) + "/Highlight"));
    EXPECT_FALSE(Active(Level(1, 9) + "/Highlight"));
    EXPECT_FALSE(Press(Level(0, 5))) << "locked in medium";
    EXPECT_TRUE(Press(Level(0, 4)));
}

TEST_F(MenuSceneTest, ProgressBarAndWalletLabels) {
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", 4);
    store.SetFloat("TotalScore", 1500.0f);
    Open();
    EXPECT_EQ(
        At("MenuCanvas/MainMenuPanel/Playbar/PercentageText")->GetComponent<fo::Text>()->text(),
        "25%");
    // The balance is saved as a float but shown without decimals.
    EXPECT_EQ(At("MenuCanvas/MainMenuPanel/Coins")->GetComponent<fo::Text>()->text(), "1500");
}

TEST_F(MenuSceneTest, DailyRewardClaimPaysTheWalletAndCloseReturnsToTheMenu) {
    Open();
    auto* rewards = At("MenuCanvas/DailyRewardPanel")->GetComponent<fo::packages::DailyRewards>();
    // Replaces the date the rewards go by, so both day presses below fall on 25 December 2026,
    // whatever the fixture's local clock says. It is set before the panel is opened.
    rewards->SetDateSource([] {
        return fo::packages::LocalDate{std::chrono::year{2026}, std::chrono::month{12},
                                       std::chrono::day{25}};
    });
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/DailyRewardsButton"));
    EXPECT_FALSE(Active("MenuCanvas/MainMenuPanel"));
    ASSERT_TRUE(Press("MenuCanvas/DailyRewardPanel/Day 1"));
    EXPECT_FLOAT_EQ(store.GetFloat("TotalScore"), rewards->prizes[0]);
    EXPECT_FALSE(Press("MenuCanvas/DailyRewardPanel/Day 2")) << "one claim per day";
    ASSERT_TRUE(Press("MenuCanvas/DailyRewardPanel/Close"));
    EXPECT_FALSE(Active("MenuCanvas/DailyRewardPanel"));
    EXPECT_TRUE(Active("MenuCanvas/MainMenuPanel"));
}

TEST_F(MenuSceneTest, LinkControlsOpenTheStoreAddressesAndShareTheGamePage) {
    Open();
    for (const char* control : {"MoreGamesButton", "RateUsButton", "PrivacyButton"}) {
        ASSERT_TRUE(Press(std::string(kMainMenu) + control)) << control;
    }
    EXPECT_EQ(app.OpenedUrls(),
              (std::vector<std::string>{addresses.developerPage, addresses.storePage,
                                        addresses.privacyPolicy}));
    ASSERT_TRUE(Press(std::string(kMainMenu) + "ShareButton"));
    ASSERT_EQ(sdk.Share().History().size(), 1u);
    EXPECT_EQ(sdk.Share().History()[0].title, "Field Ops");
    EXPECT_EQ(sdk.Share().History()[0].text,
              "https://play.google.com/store/apps/details?id=com.fieldops.game");
    EXPECT_EQ(app.OpenedUrls().size(), 3u) << "sharing opens nothing";
}

TEST_F(MenuSceneTest, OfflineLinksShowTheNoNetworkPanelUntilClosed) {
    Open();
    app.SetInternetReachable(false);
    for (const char* control :
         {"MoreGamesButton", "RateUsButton", "PrivacyButton", "ShareButton"}) {
        // Each control goes through the full cycle of panel, stopped time and close, so one that
        // failed to show the panel cannot pass on what the previous one left behind.
        ASSERT_TRUE(Press(std::string(kMainMenu) + control)) << control;
        EXPECT_TRUE(Active("MenuCanvas/NoNetworkPanel")) << control;
        EXPECT_EQ(engine.time().timeScale, 0.0) << control;
        ASSERT_TRUE(Press("MenuCanvas/NoNetworkPanel/CloseButton"));
        EXPECT_FALSE(Active("MenuCanvas/NoNetworkPanel"));
        EXPECT_EQ(engine.time().timeScale, 1.0);
    }
    EXPECT_TRUE(app.OpenedUrls().empty());
    EXPECT_TRUE(sdk.Share().History().empty());
    app.SetInternetReachable(true);
    ASSERT_TRUE(Press(std::string(kMainMenu) + "PrivacyButton"));
    // A single address: the presses made offline were dropped, not kept until the network came
    // back.
    EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{addresses.privacyPolicy});
}

TEST_F(MenuSceneTest, PromotionBannerCyclesAndDownloadsTheGameOnShow) {
    Open();
    ASSERT_TRUE(Active(kBanner));
    EXPECT_EQ(Picture(kBanner), "Promo_A");
    // Offline too: the banner opens its address without the connectivity test.
    app.SetInternetReachable(false);
    ASSERT_TRUE(Press(std::string(kBanner) + "/DownloadButton"));
    app.SetInternetReachable(true);
    // Each game shows for 5 s: A from 0, B from 5, C from 10 and A again from 15. The second press
    // comes at 5 s, so it opens B's address.
    Seconds(5.0);
    EXPECT_EQ(Picture(kBanner), "Promo_B");
    ASSERT_TRUE(Press(std::string(kBanner) + "/DownloadButton"));
    Seconds(10.0);
    EXPECT_EQ(Picture(kBanner), "Promo_A") << "after the last game comes the first";
    EXPECT_EQ(app.OpenedUrls(), (std::vector<std::string>{addresses.promotedGames[0].address,
                                                          addresses.promotedGames[1].address}));
}

TEST_F(MenuSceneTest, PromotionBannerShowsOnlyGamesWithArtAndNoCardWithoutAny) {
    // The order becomes A, the one without art, B, C. At 5 s the banner already shows B, so the
    // skipped game takes up no turn.
    addresses.promotedGames.insert(
        addresses.promotedGames.begin() + 1,
        {"Promo_NoArt", "https://play.google.com/store/apps/details?id=x"});
    Open();
    EXPECT_EQ(Picture(kBanner), "Promo_A");
    Seconds(5.0);
    EXPECT_EQ(Picture(kBanner), "Promo_B") << "the game without a picture is skipped";
}

TEST_F(MenuSceneTest, PromotionCardStaysHiddenWhenNoPromotedGameHasArt) {
    addresses.promotedGames = {{"Promo_NoArt", "https://play.google.com/store/apps/details?id=x"}};
    Open();
    EXPECT_FALSE(Active(kBanner));
    // Past the first 5 s turn, so moving on to the next game does not bring the empty card up
    // either.
    Seconds(6.0);
    EXPECT_FALSE(Active(kBanner));
}

TEST_F(MenuSceneTest, PromotionBannerWaitsForTheReleaseDate) {
    // Tomorrow, as the device's local clock has it.
    ads.Year = 2026;
    ads.Month = 6;
    ads.Day = 16;
    Open();
    EXPECT_FALSE(Active(kBanner));
}

TEST_F(MenuSceneTest, ReviewControlRunsTheStoresReview) {
    Open();
    ASSERT_TRUE(Press(std::string(kMainMenu) + "ReviewButton"));
    // The review needs both frames and the SDK's own work, so each round runs a frame and then
    // waits for the SDK to go idle. The limit of 200 ends the loop if no dialog appears, and the
    // check after it then fails.
    for (int i = 0; i < 200 && sdk.Review().DialogsShown() == 0; ++i) {
        Frames();
        sdk.WaitIdle();
    }
    EXPECT_EQ(sdk.Review().DialogsShown(), 1);
    EXPECT_TRUE(app.OpenedUrls().empty());
}

TEST_F(MenuSceneTest, MenuHoldsThePushNotificationPlaceholder) {
    Open();
    EXPECT_TRUE(At("MainManue_UI")->GetComponent<PushNotifications>());
}

TEST_F(MenuSceneTest, LaterScreensHaveTheirPanels) {
    Open();
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/SpinButton"));
    EXPECT_TRUE(Active("MenuCanvas/SpinPanel"));
    ASSERT_TRUE(Press("MenuCanvas/SpinPanel/CloseButton"));
    EXPECT_FALSE(Active("MenuCanvas/SpinPanel"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/StoreButton"));
    EXPECT_TRUE(Active("MenuCanvas/StorePanel"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/WeaponShopButton"));
    EXPECT_TRUE(Active("MenuCanvas/WeaponShopPanel"));
    EXPECT_FALSE(Active("MenuCanvas/MainMenuPanel"));
}

TEST_F(MenuSceneTest, SettingsListsOfferTheContentEntries) {
    // Set before Open(), when the lists are filled from the content. Made-up names show that the
    // options come from there and are not fixed in the scene.
    content.gameModes = {"Alpha", "Beta", "Gamma"};
    Open();
    auto* modes = At("MenuCanvas/SettingsPanel/GameModeList")->GetComponent<fo::Dropdown>();
    EXPECT_EQ(modes->options(), content.gameModes);
    auto* quality = At("MenuCanvas/SettingsPanel/QualityList")->GetComponent<fo::Dropdown>();
    EXPECT_EQ(quality->options(), content.qualityLevels);
}

// The most the ads ever hold at once, wherever the game shows them: both strip banners and
// the medium rectangle in the top-left corner, placed as the SDK places them.
struct EveryBanner : fo::ScreenReservations {
    std::vector<fo::ReservedArea> Reserved(glm::vec2 screen) const override {
        using fo::gma::AdPosition;
        using fo::gma::AdSize;
        // The SDK takes a banner's width in density-independent pixels, so the screen's width is
        // divided by the pixels per dp: 1920 pixels at 2 per dp would be 960.
        const auto strip = AdSize::GetAnchoredAdaptiveBannerAdSize(
            static_cast<int>(screen.x / fo::gma::PixelsPerDp(screen)),
            fo::gma::Orientation::kLandscape);
        std::vector<fo::ReservedArea> areas;
        for (const auto& [size, at] :
             {std::pair{strip, AdPosition::kTop}, std::pair{strip, AdPosition::kBottom},
              std::pair{AdSize::kMediumRectangle, AdPosition::kTopLeft}}) {
            const fo::gma::BannerFrame f = fo::gma::FrameOf(size, at, screen);
            areas.push_back({"banner " + std::to_string(static_cast<int>(at)), {f.min, f.extent}});
        }
        return areas;
    }
};

TEST_F(MenuSceneTest, EveryPanelIsClearOfTheBannersAndInsideTheWindowAtEveryAspect) {
    // The shop's panels filled as the game ships them, so their layouts find every node.
    ShopContentLoad shop =
        LoadShopContent(std::filesystem::path(__FILE__).parent_path() / "../../content");
    ASSERT_FALSE(shop.error) << *shop.error;
    // Provided before Open(), so that the shop's panels are built with it.
    engine.services().Provide<ShopContent>(&shop.content);
    Open();
    // Laid out as the game ships it: every node the content names is in the scene.
    const ScreenLayoutsLoad shipped = LoadScreenLayouts(
        std::filesystem::path(__FILE__).parent_path() / "../../content" / kScreenLayoutsFolder);
    ASSERT_FALSE(shipped.error) << *shipped.error;
    ApplyScreenLayouts(engine, shipped.layouts);
    for (const fo::LogRecord& record : log.Records()) {
        EXPECT_EQ(record.text.find("content/ui:"), std::string::npos) << record.text;
    }
    EveryBanner banners;
    engine.services().Provide<fo::ScreenReservations>(&banners);
    fo::GameObject* canvas = At("MenuCanvas");
    ASSERT_TRUE(canvas);
    std::vector<fo::GameObject*> panels;
    for (const auto& child : canvas->children()) {
        panels.push_back(child.get());
    }
    // 16:9, 4:3 and a phone's 19.5:9.
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1440, 1080), glm::vec2(2340, 1080)}) {
        ui->SetScreenSize(screen);
        for (fo::GameObject* shown : panels) {
            for (fo::GameObject* panel : panels) {
                // One panel is active at a time, so panels are not reported for covering each
                // other, and those a user would reach through a button are checked without
                // pressing it.
                panel->SetActive(panel == shown);
            }
            for (const fo::UiObstruction& o : fo::FindObstructions(*ui)) {
                ADD_FAILURE() << screen.x << "x" << screen.y << ": " << o.path << " " << o.what;
            }
        }
    }
    // The banners and the shop content are locals of this test, while the engine shuts down later,
    // in the fixture's destructor. Both services are withdrawn here so that the engine is not left
    // with pointers to destroyed objects.
    engine.services().Provide<fo::ScreenReservations>(nullptr);
    engine.services().Provide<ShopContent>(nullptr);
}

}  // namespace
