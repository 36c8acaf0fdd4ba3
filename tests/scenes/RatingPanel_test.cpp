// The level screen's rating panel as the game builds it: five star buttons, the confirm and
// later controls, the store page opened through the record-only opener and "rate" saved.

#include "scenes/gameplay/RatingPanel.h"

#include "core/MenuContent.h"
#include "extras/StoreSettings.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "scenes/gameplay/GameplayHud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Ends in a slash, so a control's name can be appended directly.
constexpr const char* kPanel = "GamePlayCanvas/RatingPanel/";

// Builds the gameplay HUD and its rating panel without the rest of the level, then shows the
// panel. The count in wentOn stands for the rest of the level flow: it tells whether, and how
// often, the panel let the game continue.
class LevelRatingPanel : public ::testing::Test {
protected:
    LevelRatingPanel() {
        ui = fo::UiSystem::Install(engine);
        rig = fo::touch::TouchInput::Install(engine);
        // Services are provided before the HUD and panel are built, and the engine keeps pointers
        // to members of this fixture.
        engine.services().Provide<fo::KeyValueStore>(&store);
        engine.services().Provide<fo::AppServices>(&app);
        addresses.storePage = "https://play.google.com/store/apps/details?id=com.fieldops.game";
        engine.services().Provide<StoreSettings>(&addresses);
        hud = BuildGameplayHud(engine, MenuContent{});
        BuildRatingPanel(engine, hud.ratingPanel, [this] { ++wentOn; });
        // The level-complete flow shows the panel after level 4.
        hud.ratingPanel->SetActive(true);
        engine.AdvanceFrames(1);
    }
    // Runs before the members are destroyed, so the engine shuts down while the UI, the touch
    // input and the services still exist.
    ~LevelRatingPanel() override { engine.Shutdown(); }

    // A missing button fails the test; a button that refuses the press only returns false.
    bool Press(const std::string& control) {
        fo::GameObject* object = engine.Find(kPanel + control);
        auto* button = object ? object->GetComponent<fo::Button>() : nullptr;
        EXPECT_TRUE(button) << control;
        return button && button->Press();
    }
    // Reads the stars from left to right as picture names, "Star" when lit and "Ring" when not. A
    // missing star leaves a marker in its place, so the comparison shows which one is gone.
    std::vector<std::string> StarPictures() {
        std::vector<std::string> out;
        for (int i = 1; i <= kRatingStars; ++i) {
            fo::GameObject* star = engine.Find(kPanel + ("Star " + std::to_string(i)));
            out.push_back(star ? star->GetComponent<fo::Image>()->spriteName() : "(missing)");
        }
        return out;
    }

    fo::LogCapture log;
    fo::DeterministicClock clock;
    fo::MemoryStore store;
    fo::AppServices app;  // its opener records and starts nothing
    StoreSettings addresses;
    // Declared after the clock it is constructed with, since members are initialised in this
    // order.
    fo::Engine engine{clock};
    std::unique_ptr<fo::UiSystem> ui;
    std::unique_ptr<fo::touch::TouchInput> rig;
    GameplayHud hud;
    int wentOn = 0;
};

TEST_F(LevelRatingPanel, StarsStartUnlitAndLightUpToTheOnePressed) {
    EXPECT_EQ(StarPictures(), std::vector<std::string>(kRatingStars, "Ring"));
    ASSERT_TRUE(Press("Star 4"));
    EXPECT_EQ(StarPictures(), (std::vector<std::string>{"Star", "Star", "Star", "Star", "Ring"}));
    // Choosing fewer stars must also put out those above: going from 4 to 2 turns the third and
    // fourth back to rings.
    ASSERT_TRUE(Press("Star 2"));
    EXPECT_EQ(StarPictures(), (std::vector<std::string>{"Star", "Star", "Ring", "Ring", "Ring"}));
}

// Four stars is the lowest rating tested that leads to the store page; the next test shows that
// three does not.
TEST_F(LevelRatingPanel, GoodRatingOpensTheStorePageSavesRateAndGoesOn) {
    ASSERT_TRUE(Press("Star 4"));
    ASSERT_TRUE(Press("RateButton"));
    EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{addresses.storePage});
    EXPECT_TRUE(log.Contains("recorded; this run starts no programs"));
    EXPECT_EQ(store.GetInt("rate"), 1);
    EXPECT_FALSE(hud.ratingPanel->activeSelf());
    // Exactly one, so a single confirm cannot move the level flow on twice.
    EXPECT_EQ(wentOn, 1);
}

TEST_F(LevelRatingPanel, LowerRatingOnlyHidesAndGoesOn) {
    ASSERT_TRUE(Press("Star 5"));
    ASSERT_TRUE(Press("Star 3"));  // the lower one counts
    ASSERT_TRUE(Press("RateButton"));
    EXPECT_TRUE(app.OpenedUrls().empty());
    EXPECT_EQ(store.GetInt("rate"), 0);
    EXPECT_FALSE(hud.ratingPanel->activeSelf());
    EXPECT_EQ(wentOn, 1);
}

// Confirming needs a choice first: with no star lit, the panel stays up and the level flow waits.
TEST_F(LevelRatingPanel, ConfirmWithoutAStarKeepsThePanel) {
    ASSERT_TRUE(Press("RateButton"));
    EXPECT_TRUE(hud.ratingPanel->activeSelf());
    EXPECT_EQ(wentOn, 0);
    EXPECT_TRUE(app.OpenedUrls().empty());
}

TEST_F(LevelRatingPanel, LaterHidesAndGoesOnWithoutRating) {
    // Five stars would open the store page if confirmed, so this shows that the later control
    // ignores the choice.
    ASSERT_TRUE(Press("Star 5"));
    ASSERT_TRUE(Press("LaterButton"));
    EXPECT_FALSE(hud.ratingPanel->activeSelf());
    EXPECT_EQ(wentOn, 1);
    EXPECT_EQ(store.GetInt("rate"), 0);
    EXPECT_TRUE(app.OpenedUrls().empty());
}

}  // namespace
