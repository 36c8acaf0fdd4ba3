#include "flow/ElapsedClock.h"

#include "core/LevelReferenceTimes.h"
#include "flow/StarRating.h"
#include "flow/TimeFormats.h"
#include "missions/StoredLevelNumber.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

void ElapsedClock::Awake() {
    if (ElapsedClock* live = instance.Get(); live && live != this) {
        fo::Log::Warning("ElapsedClock: a second elapsed clock removes itself");
        removed_ = true;
        engine().Destroy(this);
        return;
    }
    instance = this;
}

void ElapsedClock::Start() {
    if (!removed_) {
        ReadReferenceTime();
    }
}

void ElapsedClock::ReadReferenceTime() {
    const int level = StoredLevelNumber(engine(), "ElapsedClock");
    if (!mgameEmpire) {
        fo::Log::Errorf("ElapsedClock: no LevelReferenceTimes set; maxTime stays {}", maxTime);
        return;
    }
    const auto& times = mgameEmpire->levelTimes;
    if (level < 1 || level > static_cast<int>(times.size())) {
        fo::Log::Errorf(
            "ElapsedClock: level {} has no reference time ({} levels); "
            "maxTime stays {}",
            level, times.size(), maxTime);
        return;
    }
    maxTime = static_cast<float>(times[static_cast<std::size_t>(level - 1)]);
}

void ElapsedClock::Update() {
    if (removed_ || isTimerPaused) {
        return;
    }
    timeCounter += static_cast<float>(engine().time().deltaTime);
    str = FormatElapsed(timeCounter);
    if (timeText) {
        timeText->SetText(str);
    }
}

int ElapsedClock::givingStars() {
    const int stars = StarRating(timeCounter, maxTime);
    fo::Log::Infof("Star Received=={}", stars);
    return stars;
}
