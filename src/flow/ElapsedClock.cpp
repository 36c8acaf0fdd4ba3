/*
 * Awake settles which clock stays, Start fetches the reference time for the stored level, and
 * Update adds up time and refreshes the text. Stars can be asked at any moment, since it rates the
 * count so far without stopping it.
 */
#include "flow/ElapsedClock.h"

#include "core/LevelReferenceTimes.h"
#include "core/TimeFormats.h"
#include "flow/StarRating.h"
#include "missions/StoredLevelNumber.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <cmath>

void ElapsedClock::Awake() {
    for (ElapsedClock* other : engine().FindObjectsOfType<ElapsedClock>(true)) {
        if (other != this) {
            fo::Log::Warning("ElapsedClock: a second elapsed clock removes itself");
            // The flag keeps Start and Update idle should they still be called after Destroy.
            removed_ = true;
            engine().Destroy(this);
            return;
        }
    }
}

void ElapsedClock::Start() {
    if (!removed_) {
        ReadReferenceTime();
    }
}

void ElapsedClock::ReadReferenceTime() {
    const int level = StoredLevelNumber(engine(), "ElapsedClock");
    if (!referenceTimes) {
        fo::Log::Errorf("ElapsedClock: no LevelReferenceTimes set; the reference time stays {}",
                        referenceTime);
        return;
    }
    const auto& times = referenceTimes->levelTimes;
    if (level < 1 || level > static_cast<int>(times.size())) {
        fo::Log::Errorf(
            "ElapsedClock: level {} has no reference time ({} levels); "
            "the reference time stays {}",
            level, times.size(), referenceTime);
        return;
    }
    // Levels count from 1 and the list from 0, so level 1 reads the first entry.
    referenceTime = static_cast<float>(times[static_cast<std::size_t>(level - 1)]);
}

void ElapsedClock::Update() {
    if (removed_ || paused) {
        return;
    }
    elapsed += static_cast<float>(engine().time().deltaTime);
    // Whole milliseconds first, as the text rounds them.
    const long long second = std::llround(static_cast<double>(elapsed) * 1000.0) / 1000;
    // A count of 61.9996 rounds to 62000 ms and gives second 62, where plain truncation would give
    // 61 and disagree with the text. The initial -1 matches no second, so 0 is drawn too.
    if (second == shownSecond_) {
        return;
    }
    shownSecond_ = second;
    shownText = FormatElapsed(elapsed);
    if (timeText) {
        timeText->SetText(shownText);
    }
}

int ElapsedClock::Stars() {
    const int stars = StarRating(elapsed, referenceTime);
    fo::Log::Infof("Star Received=={}", stars);
    return stars;
}
