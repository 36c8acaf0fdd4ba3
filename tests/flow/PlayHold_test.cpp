// A level in play waits while the game is covered: the app in the background or a
// full-screen ad over it stops time (without the pause screen), and time runs again once
// the app is back and the ad has closed. A level already paused is left as it is.

#include "flow/PlayHold.h"

#include "MenuFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

namespace {

class PlayHoldTest : public menu_test::MenuTest {
protected:
    PlayHoldTest() {
        fo::GameObject& canvas = fo::CreateCanvas(engine, "Canvas")->gameObject();
        pause =
            fo::CreateButton(canvas, "PauseButton", "II", fo::Anchor::Center, {0, 0}, {100, 100});
        pause->onClick.AddListener([this] {
            ++pauses;
            engine.SetTimeScale(0.0);
        });
        fo::GameObject* level = engine.CreateObject("Level");
        auto* play = level->AddComponent<BackKeyPause>();
        play->pauseButton = pause;
        hold = level->AddComponent<PlayHold>();
        hold->level = play;
        hold->adCovers = [this] { return adUp; };
        Frames();
    }

    fo::Button* pause = nullptr;
    PlayHold* hold = nullptr;
    bool adUp = false;
    int pauses = 0;
};

TEST_F(PlayHoldTest, AFullScreenAdStopsTimeUntilItCloses) {
    adUp = true;
    Frames();
    EXPECT_EQ(engine.time().timeScale, 0.0);
    EXPECT_TRUE(hold->holding());
    EXPECT_EQ(pauses, 0) << "no pause screen and no pause sequence";
    adUp = false;
    Frames();
    EXPECT_EQ(engine.time().timeScale, 1.0);
    EXPECT_FALSE(hold->holding());
}

TEST_F(PlayHoldTest, TheBackgroundStopsTimeAndTheAppOpenAdOnReturnKeepsItStopped) {
    engine.SetApplicationPause(true);
    EXPECT_EQ(engine.time().timeScale, 0.0) << "at once, before another frame runs";
    // Back in the app, the app-open ad comes up over the level.
    adUp = true;
    engine.SetApplicationPause(false);
    Frames();
    EXPECT_EQ(engine.time().timeScale, 0.0);
    adUp = false;
    Frames();
    EXPECT_EQ(engine.time().timeScale, 1.0);
}

TEST_F(PlayHoldTest, ALevelNotInPlayIsLeftAsItIs) {
    pause->Press();  // paused by the player
    adUp = true;
    Frames();
    EXPECT_FALSE(hold->holding());
    adUp = false;
    Frames();
    EXPECT_EQ(engine.time().timeScale, 0.0) << "the player's pause is not lifted";
}

}  // namespace
