/*
 * Compares on every update, and at once on a pause notice, whether the game is covered with
 * whether it is being held, and acts only when the two differ.
 */
#include "flow/PlayHold.h"

#include "ads/AdManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

bool PlayHold::Covered() const {
    if (appPaused_) {
        return true;
    }
    if (adCovers) {
        return adCovers();
    }
    const AdManager* ads = AdManager::Instance(engine());
    return ads && ads->AdCoversTheGame();
}

void PlayHold::Follow() {
    const bool covered = Covered();
    if (!holding_ && covered) {
        // A level not in play when the cover appears is left alone, and asked again on each call
        // while covered.
        const BackKeyPause* play = level.Get();
        if (play && play->InPlay()) {
            holding_ = true;
            engine().SetTimeScale(0.0);
            fo::Log::Info("PlayHold: the level waits while the game is covered");
        }
    } else if (holding_ && !covered) {
        holding_ = false;
        // Only the hold's own stop is lifted: nothing else can have stopped time under it.
        if (engine().time().timeScale <= 0.0) {
            engine().SetTimeScale(1.0);
        }
        fo::Log::Info("PlayHold: the level goes on");
    }
}

void PlayHold::Update() {
    Follow();
}

void PlayHold::OnApplicationPause(bool paused) {
    appPaused_ = paused;
    Follow();
}
