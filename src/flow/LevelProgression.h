#pragma once
// The campaign's rules after a completed level, with no scene: which reward the level gives,
// which weapon the weapon reward unlocks, and the step to the next run (the next level, the
// difficulty's unlock count, the promotion to the next difficulty). It reads and writes the
// store it is handed; the tables come from the content.

#include "missions/ProgressionContent.h"

namespace fo {
class KeyValueStore;
}

class RewardCatalog;

class LevelProgression {
public:
    LevelProgression(fo::KeyValueStore& store, const ProgressionContent& table)
        : store_(store), table_(table) {}

    // The reward for completing `level`, asking the rating question only while the player has
    // not rated ("rate" is not 1). None outside the table.
    LevelReward RewardAfter(int level) const;

    // The weapon reward: the first weapon after the owned ones is unlocked ("Weapon_<n>" set
    // to 1) whatever the balance. Offered (selected, shown on the reward panel) only when
    // `balance` reaches its price in `catalog`. Weapon 0: every weapon is already owned.
    struct WeaponReward {
        int weapon = 0;
        bool offered = false;
    };
    WeaponReward UnlockNextWeapon(float balance, const RewardCatalog* catalog) const;

    // The step to the next run after completing `playedLevel`: "LevelNumber" one up, the
    // current difficulty's unlock count one up when this level was its frontier, and at the
    // difficulty's promotion limit the next difficulty from level 1.
    void AdvanceAfter(int playedLevel) const;

    // True on the last difficulty, which has no next run after its last level.
    bool OnLastDifficulty() const;

private:
    int Stored(const char* key) const;
    void Store(const char* key, int value) const;

    fo::KeyValueStore& store_;
    const ProgressionContent& table_;
};
