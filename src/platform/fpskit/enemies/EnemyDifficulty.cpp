#include "platform/fpskit/enemies/EnemyDifficulty.h"

namespace fo::kit {

float EnemyShotDamage(int difficulty, float configuredDamage) {
    switch (difficulty) {
        case 0:
            return kEasyShotDamage;
        case 1:
            return kMediumShotDamage;
        case 3:
            return kHardShotDamage;
        default:
            // Hard (2) relies on the configured damage, which soldiers default to 9.
            return configuredDamage;
    }
}

}  // namespace fo::kit
