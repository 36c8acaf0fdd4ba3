// The menu scene as the game builds it: its panels wired to the menu's screens, the level
// list into the gameplay scene, the settings, the daily rewards and the no-network panel.

#include "scenes/MenuScene.h"

#include "core/MenuContent.h"
#include "flow/LevelSelect.h"
#include "flow/MenuFixture.h"
#include "flow/SettingsApplier.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/packages/DailyRewards.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

#include <chrono>
#include <string>

namespace {

constexpr const char* kLevelList = "MenuCanvas/LevelSelectionPanel/LevelList/Content/";

class MenuSceneTest : public menu_test::MenuTest {
protected:
    MenuSceneTest() {
        engine.services().Provide<fo::ClipLibrary>(&clips);
        engine.services().Provide<MenuContent>(&content);
        RegisterMenuScene(engine);
        engine.scenes().Add(2, "GamePlay", [](fo::Engine& e) { e.CreateObject("Level"); });
    }

    void Open() {
        engine.LoadScene(kMenuSceneIndex);
        Frames(2);
    }
    fo::GameObject* At(const std::string& path) {
        fo::GameObject* object = engine.Find(path);
        EXPECT_TRUE(object) << path;
        return object;
    }
    bool Press(const std::string& path) {
        fo::GameObject* object = At(path);
        auto* button = object ? object->GetComponent<fo::Button>() : nullptr;
        return button && button->Press();
    }
    bool Active(const std::string& path) {
        fo::GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }
    static std::string Level(int page, int level) {
        return std::string(kLevelList) + "Page " + std::to_string(page) + "/Level " +
               std::to_string(level);
    }

    fo::ClipLibrary clips;
    MenuContent content;
};

TEST_F(MenuSceneTest, LevelListHoldsEveryLevelOnThreePages) {
    Open();
    for (int level = 1; level <= 17; ++level) {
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
    Seconds(content.loaderWait - 0.2);
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
    Seconds(content.loaderWait + 0.5);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(MenuSceneTest, SettingsDifficultyShowsTheMediumListAtOnce) {
    store.SetInt("DontRepeate", 1);
    store.SetInt("EasyLevelUnlock", 9);
    store.SetInt("MediamLevelUnlock", 4);
    Open();
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/PlayButton"));
    EXPECT_TRUE(Active(Level(1, 9) + "/Highlight"));
    ASSERT_TRUE(Press("MenuCanvas/LevelSelectionPanel/BackButton"));
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/SettingsButton"));
    auto* difficulty = At("MenuCanvas/SettingsPanel/DifficultyList")->GetComponent<fo::Dropdown>();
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
    EXPECT_EQ(At("MenuCanvas/MainMenuPanel/Coins")->GetComponent<fo::Text>()->text(), "1500");
}

TEST_F(MenuSceneTest, DailyRewardClaimPaysTheWalletAndCloseReturnsToTheMenu) {
    Open();
    auto* rewards = At("MenuCanvas/DailyRewardPanel")->GetComponent<fo::packages::DailyRewards>();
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

TEST_F(MenuSceneTest, OfflineLinkShowsTheNoNetworkPanelUntilClosed) {
    Open();
    app.SetInternetReachable(false);
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/PrivacyButton"));
    EXPECT_TRUE(Active("MenuCanvas/NoNetworkPanel"));
    EXPECT_EQ(engine.time().timeScale, 0.0);
    ASSERT_TRUE(Press("MenuCanvas/NoNetworkPanel/CloseButton"));
    EXPECT_FALSE(Active("MenuCanvas/NoNetworkPanel"));
    EXPECT_EQ(engine.time().timeScale, 1.0);
    EXPECT_TRUE(app.OpenedUrls().empty());
    app.SetInternetReachable(true);
    ASSERT_TRUE(Press("MenuCanvas/MainMenuPanel/PrivacyButton"));
    EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{content.privacyPolicyUrl});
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
    content.gameModes = {"Alpha", "Beta", "Gamma"};
    Open();
    auto* modes = At("MenuCanvas/SettingsPanel/GameModeList")->GetComponent<fo::Dropdown>();
    EXPECT_EQ(modes->options(), content.gameModes);
    auto* quality = At("MenuCanvas/SettingsPanel/QualityList")->GetComponent<fo::Dropdown>();
    EXPECT_EQ(quality->options(), content.qualityLevels);
}

}  // namespace
