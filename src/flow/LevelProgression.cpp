/*
 * Decides what a completed level earns and writes it to the key-value store; progress is not
 * cached, so each call works from what the store holds at that moment. AdvanceAfter carries the
 * main path: it opens a transaction, lets KeepUnlock raise the current difficulty's count and
 * perhaps promote through MoveOnTo, and picks the next level itself when no promotion happened.
 * Weapon rewards run apart from that path, with NextWeaponReward choosing by reads alone and
 * GrantWeapon writing the choice. The store and the table are held by reference and must outlive
 * the object.
 */
#include "flow/LevelProgression.h"

#include "core/RewardCatalog.h"
#include "core/SavedInts.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <string>

// A key with no value reads as 0, so an unset "Difficulty" means the table's first row and an
// unset weapon flag means not owned.
int LevelProgression::Stored(const char* key) const {
    return store_.GetInt(key, 0);
}

void LevelProgression::Store(const char* key, int value) const {
    store_.SetInt(key, value);
}

LevelReward LevelProgression::RewardAfter(int level) const {
    if (level < 1 || level > static_cast<int>(table_.rewardAfterLevel.size())) {
        return LevelReward::None;
    }
    const LevelReward reward = table_.rewardAfterLevel[static_cast<std::size_t>(level - 1)];
    if (reward == LevelReward::RatingQuestion && Stored("rate") == 1) {
        return table_.rewardOnceRated;
    }
    return reward;
}

LevelProgression::WeaponReward LevelProgression::UnlockNextWeapon(
    float balance, const RewardCatalog* catalog) const {
    const WeaponReward reward = NextWeaponReward(balance, catalog);
    GrantWeapon(reward);
    return reward;
}

void LevelProgression::GrantWeapon(WeaponReward reward) const {
    if (reward.weapon == 0) {
        return;
    }
    // Owning and equipping commit together, so a kill cannot leave just one of the two stored.
    fo::StoreTransaction transaction(store_);
    Store(("Weapon_" + std::to_string(reward.weapon)).c_str(), 1);
    if (reward.offered) {
        Store("SlectedWeaponIndex", reward.weapon);
    }
}

LevelProgression::WeaponReward LevelProgression::NextWeaponReward(
    float balance, const RewardCatalog* catalog) const {
    int weapon = 1;
    // Stops at the first gap, not after the highest owned weapon: with 1 and 3 owned, weapon 2
    // comes next.
    while (weapon <= table_.lastWeapon &&
           Stored(("Weapon_" + std::to_string(weapon)).c_str()) == 1) {
        ++weapon;
        fo::Log::Info("nextUnlockPlayer==" + std::to_string(weapon));
    }
    if (weapon > table_.lastWeapon) {
        fo::Log::Info("every weapon is already unlocked; no weapon reward");
        return {};
    }
    // Prices are indexed by the weapon number itself, with no minus one, so weapon 3 needs at
    // least 4 entries.
    const bool priced = catalog && weapon < static_cast<int>(catalog->playerPrice.size());
    if (!priced) {
        fo::Log::Errorf("LevelProgression: no price for weapon {}; the next run follows at once",
                        weapon);
    }
    // The first locked weapon is unlocked whatever the balance; the price only decides
    // whether the panel offers it. A balance beyond the int range counts as the nearest int.
    const int cash = static_cast<int>(std::clamp(balance, -2147483520.0f, 2147483520.0f));
    // The priced test comes first because it also guards the catalog pointer and the index. The
    // cash has lost its fraction by now: 99.9 against a price of 100 is not offered, exactly 100
    // is.
    if (!priced || cash < catalog->playerPrice[static_cast<std::size_t>(weapon)]) {
        return {weapon, false};
    }
    fo::Log::Info("cash==" + std::to_string(cash));
    return {weapon, true};
}

const DifficultyStep* LevelProgression::CurrentStep() const {
    const int difficulty = Stored("Difficulty");
    if (difficulty < 0 || difficulty >= static_cast<int>(table_.difficulties.size())) {
        return nullptr;
    }
    return &table_.difficulties[static_cast<std::size_t>(difficulty)];
}

bool LevelProgression::Known(int difficulty) const {
    return difficulty >= 0 && difficulty < static_cast<int>(table_.difficulties.size());
}

// Opens no transaction of its own; both callers already hold one. An unknown difficulty is refused
// before the first write.
bool LevelProgression::MoveOnTo(int difficulty) const {
    if (!Known(difficulty)) {
        return false;
    }
    // Moving on opens the next difficulty's first level, even on a store that never had its
    // first-run unlocks written.
    const char* unlockKey =
        table_.difficulties[static_cast<std::size_t>(difficulty)].unlockKey.c_str();
    // Only a count below 1 is raised, so a difficulty already open up to level 7 keeps its 7.
    if (Stored(unlockKey) < 1) {
        Store(unlockKey, 1);
    }
    Store("Difficulty", difficulty);
    Store("LevelNumber", 1);
    return true;
}

bool LevelProgression::KeepUnlock(int playedLevel, Promotion promotion) const {
    fo::StoreTransaction transaction(store_);
    const DifficultyStep* step = CurrentStep();
    if (!step) {
        return false;
    }
    if (playedLevel >= lastLevel_ && !Known(step->nextDifficulty)) {
        return false;  // the campaign's end: nothing lies beyond it to unlock
    }
    const int unlocked = Stored(step->unlockKey.c_str());
    if (unlocked > playedLevel) {
        return false;  // a replayed level below the frontier unlocks nothing
    }
    const int raised = saved_ints::SaturatingAdd(unlocked, 1);
    Store(step->unlockKey.c_str(), raised);
    // A limit of 0 or less means no promotion. Counts past the limit also pass, which lets a
    // deferred promotion happen later: with a limit of 6, a deferred step from 5 to 6 stores only
    // the count, and completing level 6 then raises it to 7 and promotes.
    if (promotion == Promotion::Deferred || step->promotionLimit <= 0 ||
        raised < step->promotionLimit) {
        return false;
    }
    if (!MoveOnTo(step->nextDifficulty)) {
        fo::Log::Errorf(
            "LevelProgression: the promotion leads to difficulty {}, which has no "
            "row; the player stays",
            step->nextDifficulty);
        // Only the move is given up; the raised unlock count written above stands.
        return false;
    }
    return true;
}

LevelProgression::NextRun LevelProgression::AdvanceAfter(int playedLevel) const {
    if (playedLevel < 1 || playedLevel > lastLevel_) {
        fo::Log::Errorf(
            "LevelProgression: level {} is outside 1 to {}; no progression step, back to the "
            "menu",
            playedLevel, lastLevel_);
        return NextRun::Menu;
    }
    fo::StoreTransaction transaction(store_);
    const DifficultyStep* step = CurrentStep();
    // Without a row for the stored difficulty, -1 fails Known below and the last level leads to
    // the menu, while earlier levels still step on by one.
    const int nextDifficulty = step ? step->nextDifficulty : -1;
    // A promotion has already stored level 1, so the step must end here; falling through would
    // overwrite it with playedLevel + 1.
    if (KeepUnlock(playedLevel, Promotion::Allowed)) {
        const int stepped = playedLevel < lastLevel_ ? playedLevel + 1 : 1;
        fo::Log::Info("levelNumber in unlock=" + std::to_string(stepped));
        return NextRun::Level;  // promoted: level 1 of the next difficulty
    }
    // A replayed level steps on as well: completing 3 with 8 open stores 4, though KeepUnlock
    // changed nothing.
    if (playedLevel < lastLevel_) {
        Store("LevelNumber", playedLevel + 1);
        fo::Log::Info("levelNumber in unlock=" + std::to_string(playedLevel + 1));
        return NextRun::Level;
    }
    // The difficulty's last level: on to the next difficulty if it is open.
    const bool open =
        Known(nextDifficulty) &&
        Stored(table_.difficulties[static_cast<std::size_t>(nextDifficulty)].unlockKey.c_str()) >=
            1;
    if (open && MoveOnTo(nextDifficulty)) {
        fo::Log::Info("levelNumber in unlock=1");
        return NextRun::Level;
    }
    fo::Log::Infof("LevelProgression: level {} was the difficulty's last; back to the menu",
                   playedLevel);
    return NextRun::Menu;
}
