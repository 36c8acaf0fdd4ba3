/*
 * Runs a fader on a full-size canvas picture and checks the picture's alpha and enabled state as
 * simulated time passes. The fixture puts the fader on the picture's own object and runs one frame
 * before any fade starts. Each test then starts a fade and advances the engine in 1/64 s steps. A
 * fade-in ends with the picture switched off, a fade-out with it still on.
 */
#include "flow/ScreenFader.h"

#include "MenuFixture.h"
#include "platform/ui/UiFactory.h"

namespace {

class ScreenFaderTest : public menu_test::MenuTest {
protected:
    ScreenFaderTest() {
        fo::GameObject& canvas = fo::CreateCanvas(engine, "Canvas")->gameObject();
        picture = fo::CreateImage(canvas, "Fader", "Background", fo::Anchor::Center, {0, 0},
                                  {1920, 1080});
        fader = picture->gameObject().AddComponent<ScreenFader>();
        Frames();  // its first frame finds the picture on its object
    }
    fo::Image* picture = nullptr;
    ScreenFader* fader = nullptr;
};

TEST_F(ScreenFaderTest, FadeInClearsOverItsLengthThenSwitchesOff) {
    fader->FadeIn(1.0f);
    EXPECT_TRUE(log.Contains("Code in fadein"));
    Seconds(0.5);
    EXPECT_NEAR(picture->alpha(), 0.5f, 0.02f);
    EXPECT_TRUE(picture->enabled());
    // 0.5 + 0.6 = 1.1 s, just past the one-second length, so the end state is due.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(picture->alpha(), 0.0f);
    EXPECT_FALSE(picture->enabled());
}

TEST_F(ScreenFaderTest, FadeOutDarkensAndStaysOn) {
    // Switched off first, so that the check below proves FadeOut itself switches the picture on.
    picture->SetEnabled(false);
    fader->FadeOut(2.0f);
    EXPECT_TRUE(picture->enabled());
    EXPECT_FLOAT_EQ(picture->alpha(), 0.0f);
    Seconds(1.0);
    EXPECT_NEAR(picture->alpha(), 0.5f, 0.02f);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(picture->alpha(), 1.0f);
    EXPECT_TRUE(picture->enabled());
}

TEST_F(ScreenFaderTest, ZeroLengths) {
    fader->FadeIn(0.0f);
    Frames();
    EXPECT_FALSE(picture->enabled()) << "a zero-length fade-in switches off at once";
    // A zero-length fade-out shows the picture but leaves it at alpha 0.
    fader->FadeOut(0.0f);
    Frames();
    EXPECT_TRUE(picture->enabled());
    EXPECT_FLOAT_EQ(picture->alpha(), 0.0f);
}

TEST_F(ScreenFaderTest, TimeScaleZeroHoldsTheFade) {
    fader->FadeOut(1.0f);
    engine.SetTimeScale(0.0);
    // Frames still run here, but scaled time does not move, so the alpha stays at its starting 0.
    Seconds(2.0);
    EXPECT_FLOAT_EQ(picture->alpha(), 0.0f);
}

TEST_F(ScreenFaderTest, ANewFadeReplacesTheRunningOne) {
    fader->FadeIn(1.0f);
    Seconds(0.5);
    fader->FadeOut(1.0f);
    // Long enough for both fades: the old fade-in had 0.5 s left and would have switched the
    // picture off, while the fade-out needs 1 s.
    Seconds(1.5);
    EXPECT_FLOAT_EQ(picture->alpha(), 1.0f);
    EXPECT_TRUE(picture->enabled()) << "the fade-in did not finish behind the fade-out";
}

}  // namespace
