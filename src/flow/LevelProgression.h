#pragma once
// The campaign's rules after a completed level, with no scene: which reward the level gives,
// which weapon the weapon reward unlocks, and the step to the next run (the next level, the
// difficulty's unlock count, the promotion to the next difficulty). It reads and writes the
// store it is handed; the tables come from the content.
//
// Each step is one store transaction, and joins the caller's when the caller holds one (a
// reward paid with its step), so a kill never leaves a step half-stored.
//
// Whatever the store holds, the step never stores a level number outside 1 to the last level:
// after a difficulty's last level the road leads to the next difficulty's level 1 when that
// difficulty is open (its unlock count is at least 1), otherwise to the menu.

#include "missions/GameContent.h"
#include "missions/ProgressionContent.h"

namespace fo {
class KeyValueStore;
}

class RewardCatalog;

class LevelProgression {
public:
    LevelProgression(fo::KeyValueStore& store, const ProgressionContent& table,
                     int lastLevel = kLevelCount)
        : store_(store), table_(table), lastLevel_(lastLevel) {}

    // Where the road goes once a completed run has made its step.
    enum class NextRun {
        Level,  // the stored "LevelNumber" of the stored "Difficulty"
        Menu,   // nothing left to play from here
    };
    // Whether the unlock step may move the player on to the next difficulty at its limit.
    enum class Promotion { Allowed, Deferred };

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
    // The same choice with nothing stored, for a reward panel that grants it later together
    // with the progression step (one commit for both).
    WeaponReward NextWeaponReward(float balance, const RewardCatalog* catalog) const;
    // Stores a chosen reward: the weapon owned and, when it was offered, equipped.
    void GrantWeapon(WeaponReward reward) const;

    // What completing `playedLevel` earns, whatever the player does next: the current
    // difficulty's unlock count one up when this level was its frontier, and, when allowed, at
    // the difficulty's promotion limit the next difficulty from level 1 (which opens it). The
    // last level of a difficulty with no next one earns nothing more. True when it promoted.
    bool KeepUnlock(int playedLevel, Promotion promotion) const;

    // The whole step to the next run after completing `playedLevel`: the unlock and promotion
    // above, then "LevelNumber" one up; after the difficulty's last level, level 1 of the
    // next difficulty when it is open, else the menu. A played level outside 1 to the last
    // level is logged and leads to the menu with nothing stored.
    NextRun AdvanceAfter(int playedLevel) const;

private:
    int Stored(const char* key) const;
    void Store(const char* key, int value) const;
    // The stored difficulty's row, or null for a difficulty the table does not know.
    const DifficultyStep* CurrentStep() const;
    // True when the table has a row for `difficulty`.
    bool Known(int difficulty) const;
    // Moves on to level 1 of `difficulty` when the table knows it; false otherwise.
    bool MoveOnTo(int difficulty) const;

    fo::KeyValueStore& store_;
    const ProgressionContent& table_;
    int lastLevel_;
};
