// The gameplay screen's controls: the start of a run, the way into play, pause and the
// objectives view, the single outcome of a run, and leaving it.

#include "flow/LevelController.h"

#include "GameplayScreenFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace gameplay_test {
namespace {

using Calls = std::vector<std::string>;
// Records are compared as whole lists, so the order matters and one extra or missing call fails
// the test.
const Calls kPlayAds = {"ShowBanner02", "ShowBanner", "RequestInterstitial",
                        "HideAdmobBannerRectangle"};
// Expected after a pause and after a failure alike.
const Calls kPausedAds = {"HideBanner02", "ShowBanner", "ExecuteSequence_Interstitial",
                          "ShowAdmobBannerRectangle"};

// ---- start of a run and the way into play ---------------------------------------------------

using GamePlayStart = GamePlayTest;

TEST_F(GamePlayStart, OpensTheBriefingWithThePlayAdLayoutAndTheContentHidden) {
    // Half speed and paused audio stand for what an earlier screen may leave behind; the start has
    // to undo both.
    engine.SetTimeScale(0.5);
    audio.SetPause(true);
    Play(3);

    EXPECT_EQ(ui->levelNumber, 3);
    EXPECT_EQ(ui->briefing.Get(), briefing);
    EXPECT_EQ(engine.time().timeScale, 1.0);
    EXPECT_FALSE(audio.pause());
    EXPECT_TRUE(objectPanel->activeSelf());
    EXPECT_FALSE(levelContainer->activeSelf());
    EXPECT_TRUE(elapsed->paused);
    EXPECT_EQ(startAds, kPlayAds);
    // The look chosen for this scene reaches the star effect at creation.
    EXPECT_EQ(stars->starImage, 2);
    EXPECT_EQ(stars->starFx, 1);
    EXPECT_EQ(stars->bgFx, 3);
}

TEST_F(GamePlayStart, WithoutAnAdManagerTheAdCallsAreLoggedAndSkipped) {
    engine.Destroy(&ads->gameObject());
    // Cleared so that the fixture's Play skips the call record and does not touch the destroyed
    // manager.
    ads = nullptr;
    Frames(1);
    ASSERT_EQ(AdManager::Instance(engine), nullptr);
    Play(2);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error,
                             "LevelController: no AdManager is alive; ad calls skipped"));
    // Pause and resume must still switch the panel and the time scale when there is nobody to take
    // the ad calls.
    ui->OnPause();
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.0);
    ui->OnResume();
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 1.0);
}

// None is for the case in which the panel is not shown, so there is nothing to press.
enum class Choice { None, Automatic, Manual, Close };

struct FireModeCase {
    const char* name;
    int storedAutomatic;
    Choice choice;       // pressed on the fire-mode panel, if it is shown
    bool panelShown;     // the fire-mode panel after the briefing's OK
    int automaticAfter;  // "Automatic" once play runs
};

class GamePlayFireMode : public GamePlayTest, public ::testing::WithParamInterface<FireModeCase> {};

TEST_P(GamePlayFireMode, OkLeadsToPlayThroughThePanelOnlyWhenNoModeIsStored) {
    const FireModeCase& c = GetParam();
    store.SetInt("Automatic", c.storedAutomatic);
    Play(1);
    // OK is pressed only once the text is typed out; a result of -1 means the typing took longer
    // than 10 s.
    ASSERT_GE(RunUntil([&] { return briefing->typingCompleted; }, 10.0), 0.0);

    ui->OnBriefingConfirmed();
    EXPECT_EQ(controlSelect->activeSelf(), c.panelShown);
    // OK does one of two things: it starts play, or it opens the panel and play waits for the
    // choice.
    EXPECT_EQ(Playing(), !c.panelShown);
    switch (c.choice) {
        case Choice::Automatic:
            ui->AutomaticFire();
            break;
        case Choice::Manual:
            ui->ManualFire();
            break;
        case Choice::Close:
            ui->CloseFireModeChoice();
            break;
        case Choice::None:
            break;
    }
    EXPECT_FALSE(controlSelect->activeSelf());
    EXPECT_TRUE(Playing());
    // Entering play resets the flag, by whichever way play was reached.
    EXPECT_FALSE(briefing->typingCompleted);
    EXPECT_EQ(Stored("Automatic"), c.automaticAfter);
}

// Only a stored 1 skips the panel: the 5 still opens it and is then replaced by 0. Closing the
// panel starts play too, but leaves the stored value alone. The names become test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    GamePlay, GamePlayFireMode,
    ::testing::Values(FireModeCase{"AutomaticStoredSkipsThePanel", 1, Choice::None, false, 1},
                      FireModeCase{"AutomaticChosen", 0, Choice::Automatic, true, 1},
                      FireModeCase{"ManualChosen", 0, Choice::Manual, true, 0},
                      FireModeCase{"ManualChosenOverAStoredOther", 5, Choice::Manual, true, 0},
                      FireModeCase{"PanelClosedKeepsTheMode", 0, Choice::Close, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- pause, resume and the objectives view ---------------------------------------------------

struct SoundCase {
    const char* name;
    int sound;  // "Sound": 0 on, 1 off
    float volumeInPlay;
    Calls resumeAds;
};

class GamePlaySound : public GamePlayTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(GamePlaySound, PauseSilencesAndResumeRestoresOnlyWithSoundOn) {
    const SoundCase& c = GetParam();
    store.SetInt("Sound", c.sound);
    audio.SetVolume(0.0f);  // as the settings leave the listener at the start of a scene
    // The way into play raises the volume from 0 to 1 when Sound is 0 and leaves it at 0 when
    // Sound is 1.
    PlayAndStart(5);
    EXPECT_FLOAT_EQ(audio.volume(), c.volumeInPlay);

    ui->OnPause();
    EXPECT_EQ(engine.time().timeScale, 0.0);
    EXPECT_FALSE(gamePlayPanel->activeSelf());
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_FALSE(player->crosshairOn());
    EXPECT_FLOAT_EQ(audio.volume(), 0.0f);
    EXPECT_EQ(ads->TakeCallRecord(), kPausedAds);

    Frames(10);  // the pause holds the elapsed clock
    // The reading is taken ten frames into the pause, and ten more frames must add nothing to it.
    const float pausedAt = elapsed->elapsed;
    Frames(10);
    EXPECT_FLOAT_EQ(elapsed->elapsed, pausedAt);

    ui->OnResume();
    EXPECT_EQ(engine.time().timeScale, 1.0);
    EXPECT_TRUE(gamePlayPanel->activeSelf());
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_TRUE(player->crosshairOn());
    EXPECT_FLOAT_EQ(audio.volume(), c.volumeInPlay);
    EXPECT_EQ(ads->TakeCallRecord(), c.resumeAds);
}

// With sound off, resuming makes no ad calls at all, so the expected list is empty.
INSTANTIATE_TEST_SUITE_P(GamePlay, GamePlaySound,
                         ::testing::Values(SoundCase{"SoundOn", 0, 1.0f, kPlayAds},
                                           SoundCase{"SoundOff", 1, 0.0f, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

using GamePlayPause = GamePlayTest;

// The objectives view stops the game through the time scale and sets it back to 1 on closing.
TEST_F(GamePlayPause, ObjectivesViewStopsAndRestartsGameTime) {
    PlayAndStart(2);
    ui->ShowObjectives();
    EXPECT_TRUE(objectPanel->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.0);
    ui->HideObjectives();
    EXPECT_FALSE(objectPanel->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 1.0);
}

TEST_F(GamePlayPause, PauseThenMenuRunsTheInterstitialSequenceTwice) {
    PlayAndStart(2);
    ui->OnPause();
    ui->OnHome();
    const Calls calls = ads->TakeCallRecord();
    // One run comes from the pause and one from going home; only the latter asks for the delayed
    // request.
    EXPECT_EQ(CountOf(calls, "ExecuteSequence_Interstitial"), 2);
    EXPECT_EQ(CountOf(calls, "RequestInterstitialDelayed"), 1);
}

// ---- the single outcome of a run ----------------------------------------------------------

using GamePlayOutcome = GamePlayTest;

// The first outcome wins. A later failure still sets its flag and hides the content, but it brings
// no failure log, no failure panel and no paused audio.
TEST_F(GamePlayOutcome, CompleteThenFailInOneFrameKeepsTheCompletion) {
    PlayAndStart(2);
    ui->LevelUp();
    ui->LevelFail();
    EXPECT_TRUE(ui->completing);
    EXPECT_TRUE(ui->failing);
    EXPECT_FALSE(levelContainer->activeSelf());  // the failure still hides the content
    EXPECT_EQ(LoggedExactly("Level Fail is called"), 0);
    // The single call made by the completion; the failure adds none of the paused layout.
    EXPECT_EQ(ads->TakeCallRecord(), Calls{"HideBanner02"});

    ASSERT_GE(RunUntil([&] { return levelUpPanel->activeSelf(); }, 3.0), 0.0);
    EXPECT_FALSE(failedPanel->activeSelf());
    EXPECT_FALSE(audio.pause());
}

TEST_F(GamePlayOutcome, FailThenCompleteInOneFrameNeverStartsTheLevelEnd) {
    PlayAndStart(2);
    ui->LevelFail();
    ui->LevelUp();
    EXPECT_TRUE(failedPanel->activeSelf());
    EXPECT_EQ(ads->TakeCallRecord(), kPausedAds);  // no HideBanner02 of a level end

    // 512 frames are 8 s, well past the 3 s within which a completed run shows its panel, so a
    // level end started by mistake would be seen.
    Frames(64 * 8);
    EXPECT_FALSE(levelUpPanel->activeSelf());
    EXPECT_FALSE(claimBg->activeSelf());
    EXPECT_TRUE(ads->TakeCallRecord().empty());
    EXPECT_EQ(Stored("LevelNumber"), 2);
}

TEST_F(GamePlayOutcome, SecondCallsOfEitherEndStartNothing) {
    PlayAndStart(2);
    ui->LevelFail();
    ui->LevelFail();
    EXPECT_EQ(LoggedExactly("Level Fail is called"), 1);
    EXPECT_EQ(ads->TakeCallRecord(), kPausedAds);

    // Play also empties the ad record after the first frame, so the next comparison sees only what
    // LevelUp causes.
    Play(2);  // a fresh scene, fresh flags
    ui->LevelUp();
    ui->LevelUp();
    EXPECT_EQ(ads->TakeCallRecord(), Calls{"HideBanner02"});
    ASSERT_GE(RunUntil([&] { return claimBg->activeSelf(); }, 6.0), 0.0);
    // Three more seconds, enough for the count-up to finish and for a second one to show itself.
    Frames(64 * 3);
    // One count-up: a second one would restart the label from 0 after the first ended.
    EXPECT_EQ(cashEarn->text(), "200");
    // The watch also holds the frames of the first scene, but that run failed and its label kept
    // the placeholder, so the one 0 comes from this count-up.
    EXPECT_EQ(CountOf(cashWatch.shown, "0"), 1);
}

// The two flags are set on the run before it fails. With neither set, the plain cause is logged;
// the screen does not differ.
struct FailCase {
    const char* name;
    bool timeOut, mine;
    bool plainCauseLogged;  // "Code in else text"
};

class GamePlayFailScreen : public GamePlayTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(GamePlayFailScreen, ShowsTheSameScreenAtOnceWhateverTheCause) {
    const FailCase& c = GetParam();
    PlayAndStart(6);
    // Set after play has begun, because each load makes a new run, and before LevelFail, which
    // looks at the cause.
    run->timedOut = c.timeOut;
    run->mineExploded = c.mine;
    ui->LevelFail();

    EXPECT_TRUE(failedPanel->activeSelf());
    EXPECT_FALSE(gamePlayPanel->activeSelf());
    EXPECT_FALSE(levelContainer->activeSelf());
    EXPECT_TRUE(audio.pause());
    EXPECT_FLOAT_EQ(audio.volume(), 0.0f);
    EXPECT_EQ(engine.time().timeScale, 1.0);  // the scene runs on behind the panel
    EXPECT_EQ(ads->TakeCallRecord(), kPausedAds);
    EXPECT_EQ(LoggedExactly("Code in else text"), c.plainCauseLogged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(GamePlay, GamePlayFailScreen,
                         ::testing::Values(FailCase{"Death", false, false, true},
                                           FailCase{"TimeOut", true, false, false},
                                           FailCase{"Mine", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- leaving a run: replay and menu -----------------------------------------------------

using GamePlayLeave = GamePlayTest;

TEST_F(GamePlayLeave, ReplayAfterAFailureReloadsTheSameLevelWithoutAds) {
    // Level 6 is played as the newest unlocked one, where a completion would raise the unlock to
    // 7; the failure and the replay must leave it at 6.
    store.SetInt("EasyLevelUnlock", 6);
    PlayAndStart(6);
    ui->LevelFail();
    // Drops the calls made by the failure, so that the record below belongs to the replay alone.
    ads->TakeCallRecord();

    ui->OnReplay();
    EXPECT_TRUE(loadingCurrent->activeSelf());
    EXPECT_FALSE(loadingBack->activeSelf());
    EXPECT_TRUE(gamePlayPanel->activeSelf());
    EXPECT_FALSE(failedPanel->activeSelf());
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_TRUE(ads->TakeCallRecord().empty());
    EXPECT_EQ(Stored("LevelNumber"), 6);
    EXPECT_EQ(Stored("EasyLevelUnlock"), 6);
}

// Leaving a completed level keeps the unlock it earned; the level number stays (a replay plays
// it again, the menu's list sets the next one).
TEST_F(GamePlayLeave, ReplayAndMenuFromTheStarScreenKeepTheUnlockAndTakeNoOtherStep) {
    for (const bool home : {false, true}) {
        // Stored again on each pass, because the first pass leaves the unlock at 4.
        store.SetInt("EasyLevelUnlock", 3);
        PlayAndStart(3);
        ui->LevelUp();
        ASSERT_GE(RunUntil([&] { return claimButton->activeSelf(); }, 10.0), 0.0);
        end->OnClaim();
        // The effect has to be running at this point, or the later check that leaving stops it
        // would prove nothing.
        ASSERT_TRUE(stars->playing());
        ads->TakeCallRecord();

        if (home) {
            ui->OnHome();
        } else {
            ui->OnReplay();
        }
        EXPECT_EQ(loadingBack->activeSelf(), home);
        EXPECT_EQ(loadingCurrent->activeSelf(), !home);
        EXPECT_FALSE(levelUpPanel->activeSelf());
        EXPECT_FALSE(stars->playing());
        // Going home runs the interstitial and asks for the next one; a replay makes no ad calls.
        const Calls expected =
            home ? Calls{"ExecuteSequence_Interstitial", "RequestInterstitialDelayed"} : Calls{};
        EXPECT_EQ(ads->TakeCallRecord(), expected);
        EXPECT_EQ(Stored("LevelNumber"), 3);
        // Completing level 3 while it is the newest unlocked one raises the unlock from 3 to 4,
        // and either way out keeps it.
        EXPECT_EQ(Stored("EasyLevelUnlock"), 4);
    }
}

// ---- a whole completed run ----------------------------------------------------------------

using GamePlayRun = GamePlayTest;

TEST_F(GamePlayRun, Level1OfEasyFromFirstRunToTheLoadOfLevel2) {
    store.SetInt("EasyLevelUnlock", 1);
    Play(1);
    ASSERT_GE(RunUntil([&] { return briefing->typingCompleted; }, 10.0), 0.0);
    ui->OnBriefingConfirmed();
    // No fire mode is stored in this test, so the panel must come up between the briefing and
    // play.
    ASSERT_TRUE(controlSelect->activeSelf());
    ui->AutomaticFire();
    ASSERT_TRUE(Playing());

    ui->LevelUp();
    ASSERT_GE(RunUntil([&] { return claimButton->activeSelf(); }, 10.0), 0.0);
    // One second for the count-up to reach the cash of level 1, 100 x 1.
    Frames(64);
    EXPECT_EQ(cashEarn->text(), "100");
    end->OnClaim();
    ASSERT_GE(RunUntil([&] { return levelUpButtons[0]->activeSelf(); }, 3.0), 0.0);
    end->OnNextLevel();
    // Next does not load at once: the reward panel comes first, and the press of its button below
    // leads on to the loading panel.
    ASSERT_TRUE(rewardPanel->activeSelf());
    unlockButton->onClick.Invoke();

    EXPECT_EQ(Stored("PurchaseGrenade"), 2);
    EXPECT_EQ(Stored("PurchaseGrenades"), 2);
    // Unlike a replay or the way home, going on through Next moves the level number, here from 1
    // to 2.
    EXPECT_EQ(Stored("LevelNumber"), 2);
    EXPECT_EQ(Stored("EasyLevelUnlock"), 2);
    EXPECT_EQ(Stored("Automatic"), 1);
    EXPECT_TRUE(loadingCurrent->activeSelf());
}

}  // namespace
}  // namespace gameplay_test
