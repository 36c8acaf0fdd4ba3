/*
 * Adds up the frame time of a level, shows it as text and rates it against the level's reference
 * time. Awake claims the shared instance, Start loads maxTime for the stored level, Update
 * advances timeCounter unless paused, and givingStars compares the two.
 */
#include "flow/LevelTimeController.h"

#include "core/Game_LevelsTime.h"
#include "flow/StarRating.h"
#include "flow/TimeFormats.h"
#include "missions/StoredLevelNumber.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

void LevelTimeController::Awake() {
    if (LevelTimeController* live = instance.Get(); live && live != this) {
        fo::Log::Warning("LevelTimeController: a second elapsed clock removes itself");
        // Keeps Start and Update idle on the duplicate, should they still run before it is
        // destroyed.
        removed_ = true;
        engine().Destroy(this);
        return;
    }
    instance = this;
}

void LevelTimeController::Start() {
    if (!removed_) {
        ReadReferenceTime();
    }
}

// Level 1 reads entry 0 of the table. With no table or a level outside it, maxTime keeps the value
// it had.
void LevelTimeController::ReadReferenceTime() {
    const int level = StoredLevelNumber(engine(), "LevelTimeController");
    if (!mgameEmpire) {
        fo::Log::Errorf("LevelTimeController: no Game_LevelsTime set; maxTime stays {}", maxTime);
        return;
    }
    const auto& times = mgameEmpire->levelTimes;
    if (level < 1 || level > static_cast<int>(times.size())) {
        fo::Log::Errorf(
            "LevelTimeController: level {} has no reference time ({} levels); "
            "maxTime stays {}",
            level, times.size(), maxTime);
        return;
    }
    maxTime = static_cast<float>(times[static_cast<std::size_t>(level - 1)]);
}

void LevelTimeController::Update() {
    if (removed_ || isTimerPaused) {
        return;
    }
    timeCounter += static_cast<float>(engine().time().deltaTime);
    str = FormatElapsed(timeCounter);
    if (timeText) {
        timeText->SetText(str);
    }
}

// Rates the clock as it stands at the call, so a later call can give a different result while the
// timer runs.
int LevelTimeController::givingStars() {
    const int stars = StarRating(timeCounter, maxTime);
    fo::Log::Infof("Star Received=={}", stars);
    return stars;
}
