// The back key in a level: it presses the pause control while the level is in play, and
// does nothing over the briefing or while paused, nor on the frame a front end already
// resumed the level with the same key press.

#include "flow/BackKeyPause.h"

#include "MenuFixture.h"
#include "platform/touchinput/InputNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

namespace {

class BackKeyPauseTest : public menu_test::MenuTest {
protected:
    BackKeyPauseTest() {
        fo::GameObject& canvas = fo::CreateCanvas(engine, "Canvas")->gameObject();
        briefing = &fo::CreatePanel(canvas, "BriefingPanel")->gameObject();
        briefing->SetActive(false);
        pause =
            fo::CreateButton(canvas, "PauseButton", "II", fo::Anchor::Center, {0, 0}, {100, 100});
        pause->onClick.AddListener([this] {
            ++pauses;
            engine.SetTimeScale(0.0);
        });
        backKey = engine.CreateObject("BackKey")->AddComponent<BackKeyPause>();
        backKey->pauseButton = pause;
        backKey->screensOverPlay.emplace_back(briefing);
        Frames();
    }

    // The key goes down for one frame, then up.
    void BackKey() {
        input->SetKey(fo::touch::Key::kEscape, true);
        Frames();
        input->SetKey(fo::touch::Key::kEscape, false);
        Frames();
    }

    fo::GameObject* briefing = nullptr;
    fo::Button* pause = nullptr;
    BackKeyPause* backKey = nullptr;
    int pauses = 0;
};

TEST_F(BackKeyPauseTest, InPlayTheBackKeyPressesThePauseControlOnce) {
    BackKey();
    EXPECT_EQ(pauses, 1);
    BackKey();
    EXPECT_EQ(pauses, 1) << "paused: time stands still, the key does nothing";
}

TEST_F(BackKeyPauseTest, NothingHappensOverAScreenOverPlay) {
    briefing->SetActive(true);
    Frames();
    BackKey();
    EXPECT_EQ(pauses, 0);
    briefing->SetActive(false);
    Frames();
    BackKey();
    EXPECT_EQ(pauses, 1);
}

TEST_F(BackKeyPauseTest, TheFrameALevelResumesOnTheSameKeyDoesNotPauseAgain) {
    engine.SetTimeScale(0.0);
    Frames();
    // A front end resumed on this very key press, before the frame ran.
    engine.SetTimeScale(1.0);
    BackKey();
    EXPECT_EQ(pauses, 0);
    BackKey();
    EXPECT_EQ(pauses, 1) << "a later press in play pauses";
}

}  // namespace
