/*
 * Times how long the last few enemies go unseen; any failed condition restarts the count from
 * zero.
 */
#include "flow/LastEnemyWatch.h"

#include <algorithm>

void LastEnemyWatch::Advance(float seconds, int alive, bool anySeen) {
    if (!enabled_ || alive <= 0 || alive > atMost_ || anySeen) {
        unseen_ = 0.0f;
        marking_ = false;
        return;
    }
    unseen_ += std::max(seconds, 0.0f);
    marking_ = unseen_ >= unseenSeconds_;
}
