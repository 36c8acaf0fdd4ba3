/*
 * Switches panels, time scale, volume, crosshair and ads as a run moves from briefing to play,
 * pause and end. Awake sets the run's hooks, Start opens the briefing, and the fire-mode choice
 * leads through OnObjectivesStart into play. The run reports its end through the hooks, which
 * reach LevelUp or LevelFail; the completing and failing flags let only the first of the two start
 * its end screen. Replay and home both go through LevelEndSequence::Leave, which stores what a
 * completed run has earned.
 */
#include "flow/LevelController.h"

#include "flow/AdCalls.h"
#include "flow/ElapsedClock.h"
#include "flow/LevelEndSequence.h"
#include "flow/ScreenParts.h"
#include "missions/LevelRun.h"
#include "missions/ObjectiveBriefing.h"
#include "missions/StoredLevelNumber.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"

namespace {

constexpr const char* kWho = "LevelController";

}  // namespace

// player_ is looked up in Start; without a player in the scene this does nothing.
void LevelController::SetCrosshair(bool on) {
    if (fo::kit::Player* player = player_.Get()) {
        player->SetCrosshair(on);
    }
}

// While playing: both banners, an interstitial on the way, no rectangle.
void LevelController::ShowPlayAds() {
    WithAds(engine(), kWho, [](AdManager& ads) {
        ads.ShowBanner02();
        ads.ShowBanner();
        ads.RequestInterstitial();
        ads.HideAdmobBannerRectangle();
    });
}

// Paused or failed: one banner, the interstitial sequence and the rectangle.
void LevelController::ShowStoppedAds() {
    WithAds(engine(), kWho, [](AdManager& ads) {
        ads.HideBanner02();
        ads.ShowBanner();
        ads.ExecuteSequence_Interstitial(0);
        ads.ShowAdmobBannerRectangle();
    });
}

// ---- start of a run ---------------------------------------------------------------------

void LevelController::Awake() {
    if (!run_) {
        fo::Log::Error("LevelController: no level run; the run's end cannot reach the screen");
        return;
    }
    // The run is shared and can outlive this component, so the hooks hold a reference that is
    // tested at each call instead of a bare this.
    const fo::Ref<LevelController> self(this);
    run_->levelComplete = [self] {
        if (self) {
            self->LevelUp();
        } else {
            fo::Log::Error("LevelRun: the level controller is gone; level complete skipped");
        }
    };
    run_->levelFailed = [self] {
        if (self) {
            self->LevelFail();
        } else {
            fo::Log::Error("LevelRun: the level controller is gone; level failed skipped");
        }
    };
    // This hook needs only the engine, so it goes on working after the controller is gone; the
    // engine must outlive the run's last call of it.
    fo::Engine* e = &engine();
    run_->requestInterstitial = [e] {
        WithAds(*e, "LevelRun", [](AdManager& ads) { ads.RequestInterstitial(); });
    };
}

void LevelController::Start() {
    player_ = engine().FindObjectOfType<fo::kit::Player>();
    if (LevelEndSequence* sequence = levelEnd.Get()) {
        const fo::Ref<LevelController> self(this);
        sequence->goHome = [self] {
            if (self) {
                self->OnHome();
            }
        };
    }
    // OnPause and ShowObjectives set the scale to 0, and neither OnReplay nor OnHome puts it back,
    // so a run sets its own scale before the briefing types.
    if (engine().time().timeScale != 1.0) {
        engine().SetTimeScale(1.0);
    }
    levelNumber = StoredLevelNumber(engine(), "LevelController");
    SetShown(briefingPanel, true);
    if (ObjectiveBriefing* typer = briefing.Get()) {
        typer->StartTyping();
    } else {
        fo::Log::Error(
            "LevelController: the scene holds no ObjectiveBriefing; no briefing is typed");
    }
    // RunLevelFailed leaves the listener paused; the next run lifts that here.
    SetListenerPause(engine(), false);
    ShowPlayAds();
    if (auto* app = engine().services().Get<fo::AppServices>()) {
        app->SetKeepScreenAwake(true);
    }
}

// ---- briefing to play -------------------------------------------------------------------

void LevelController::OnBriefingConfirmed() {
    // Only a stored 1 skips the question. ManualFire stores 0, so a player who chose manual fire
    // is asked again at the next briefing.
    if (StoredInt(engine(), "Automatic") == 1) {
        OnObjectivesStart();
    } else {
        SetShown(fireModePanel, true);
    }
}

void LevelController::AutomaticFire() {
    StoreInt(engine(), kWho, "Automatic", 1);
    OnObjectivesStart();
    SetShown(fireModePanel, false);
}

void LevelController::ManualFire() {
    StoreInt(engine(), kWho, "Automatic", 0);
    OnObjectivesStart();
    SetShown(fireModePanel, false);
}

void LevelController::CloseFireModeChoice() {
    // Closing the panel starts play without storing a choice, so the question comes back in the
    // next run.
    SetShown(fireModePanel, false);
    OnObjectivesStart();
}

void LevelController::OnObjectivesStart() {
    SetCrosshair(true);
    if (ObjectiveBriefing* typer = briefing.Get()) {
        // RunLevelFailed waits on this flag; clearing it keeps the finished briefing from ending
        // that wait at once.
        typer->typingCompleted = false;
    }
    SetShown(briefingPanel, false);
    // A stored "Sound" of 0 means sound is on, so only then is a muted volume raised again.
    if (StoredInt(engine(), "Sound") == 0 && ListenerVolume(engine()) == 0.0f) {
        SetListenerVolume(engine(), 1.0f);
    }
    SetShown(levelContainer, true);
    if (engine().time().timeScale != 1.0) {
        engine().SetTimeScale(1.0);
    }
    if (ElapsedClock* elapsed = clock.Get()) {
        elapsed->paused = false;
    } else {
        fo::Log::Error("LevelController: no elapsed clock; the run is not timed");
    }
}

// ---- during play ------------------------------------------------------------------------

void LevelController::ShowObjectives() {
    // A lighter stop than OnPause: the crosshair, the volume and the ads stay as they are.
    SetShown(briefingPanel, true);
    engine().SetTimeScale(0.0);
}

void LevelController::HideObjectives() {
    SetShown(briefingPanel, false);
    engine().SetTimeScale(1.0);
}

void LevelController::OnPause() {
    engine().SetTimeScale(0.0);
    SetShown(gamePlayPanel, false);
    SetShown(pausePanel, true);
    SetCrosshair(false);
    if (ListenerVolume(engine()) != 0.0f) {
        SetListenerVolume(engine(), 0.0f);
    }
    ShowStoppedAds();
}

void LevelController::OnResume() {
    engine().SetTimeScale(1.0);
    SetShown(gamePlayPanel, true);
    SetShown(pausePanel, false);
    SetCrosshair(true);
    if (StoredInt(engine(), "Sound") != 0) {
        return;  // sound off: the volume stays 0 and the ad layout as the pause left it
    }
    if (ListenerVolume(engine()) != 1.0f) {
        SetListenerVolume(engine(), 1.0f);  // the settings' sound-on step
    }
    ShowPlayAds();
}

void LevelController::OnReplay() {
    SetShown(replayLoadingPanel, true);
    SetShown(gamePlayPanel, true);
    SetShown(pausePanel, false);
    SetShown(levelFailedPanel, false);
    if (LevelEndSequence* sequence = levelEnd.Get()) {
        // From the end screen this stores the completed level's unlock. From a pause or a failure
        // it only hides the end panel and the star effects.
        sequence->Leave(LevelEndSequence::Leaving::Replay);
    }
}

void LevelController::OnHome() {
    SetShown(menuLoadingPanel, true);
    SetShown(pausePanel, false);
    SetShown(levelFailedPanel, false);
    if (LevelEndSequence* sequence = levelEnd.Get()) {
        // When the sequence itself called goHome, its step is already made, and Leave then stores
        // nothing more.
        sequence->Leave(LevelEndSequence::Leaving::Menu);
    }
    WithAds(engine(), kWho, [delay = menuInterstitialDelay](AdManager& ads) {
        ads.ExecuteSequence_Interstitial(0);
        ads.RequestInterstitialDelayed(delay);
    });
}

// ---- the two ends -----------------------------------------------------------------------

void LevelController::LevelUp() {
    if (completing) {
        return;  // the sequence already runs
    }
    // Set even when the run has already failed: the failure stands and no end sequence starts.
    completing = true;
    if (failing) {
        return;
    }
    if (LevelEndSequence* sequence = levelEnd.Get()) {
        sequence->Begin();
    } else {
        fo::Log::Error("LevelController: no level-end sequence; the level cannot end");
    }
}

void LevelController::LevelFail() {
    // This runs on each call, before the flags are tested; the steps below them run at most once.
    SetShown(levelContainer, false);
    if (failing) {
        return;
    }
    failing = true;
    if (completing) {
        return;
    }
    fo::Log::Info("Level Fail is called");
    StartRoutine(RunLevelFailed());
}

fo::Routine LevelController::RunLevelFailed() {
    SetListenerPause(engine(), true);
    SetShown(levelFailedPanel, true);
    SetShown(gamePlayPanel, false);
    if (ListenerVolume(engine()) != 0.0f) {
        SetListenerVolume(engine(), 0.0f);
    }
    ShowStoppedAds();
    if (!run_ || (!run_->mineExploded && !run_->timedOut)) {
        fo::Log::Info("Code in else text");
    }
    // One frame at a time, not WaitUntil with a capturing predicate: GCC 12 destroys such a
    // temporary of a co_await twice, which releases the briefing's handle twice.
    const fo::Ref<ObjectiveBriefing> typer = briefing;
    // The reference is tested anew each frame, so the wait also ends when the briefing is gone.
    while (typer && !typer->typingCompleted) {
        co_await fo::NextFrame();
    }
}
