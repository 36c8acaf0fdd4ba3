#include "flow/LevelProgression.h"

#include "core/RewardCatalog.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

#include <string>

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
    int weapon = 1;
    while (weapon <= table_.lastWeapon &&
           Stored(("Weapon_" + std::to_string(weapon)).c_str()) == 1) {
        ++weapon;
        fo::Log::Info("nextUnlockPlayer==" + std::to_string(weapon));
    }
    if (weapon > table_.lastWeapon) {
        fo::Log::Info("every weapon is already unlocked; no weapon reward");
        return {};
    }
    const bool priced = catalog && weapon < static_cast<int>(catalog->playerPrice.size());
    if (!priced) {
        fo::Log::Errorf("LevelProgression: no price for weapon {}; the next run follows at once",
                        weapon);
    }
    // The first locked weapon is unlocked whatever the balance; the price only decides
    // whether the panel offers it.
    Store(("Weapon_" + std::to_string(weapon)).c_str(), 1);
    const int cash = static_cast<int>(balance);
    if (!priced || cash < catalog->playerPrice[static_cast<std::size_t>(weapon)]) {
        return {weapon, false};
    }
    fo::Log::Info("cash==" + std::to_string(cash));
    Store("SlectedWeaponIndex", weapon);
    return {weapon, true};
}

void LevelProgression::AdvanceAfter(int playedLevel) const {
    const int next = Stored("LevelNumber") + 1;
    Store("LevelNumber", next);
    fo::Log::Info("levelNumber in unlock=" + std::to_string(next));

    const int difficulty = Stored("Difficulty");
    if (difficulty < 0 || difficulty >= static_cast<int>(table_.difficulties.size())) {
        return;
    }
    const DifficultyStep& step = table_.difficulties[static_cast<std::size_t>(difficulty)];
    const int unlocked = Stored(step.unlockKey.c_str());
    if (unlocked > playedLevel) {
        return;  // a replayed level below the frontier unlocks nothing
    }
    Store(step.unlockKey.c_str(), unlocked + 1);
    if (step.promotionLimit > 0 && unlocked + 1 >= step.promotionLimit) {
        Store("Difficulty", step.nextDifficulty);
        Store("LevelNumber", 1);
    }
}

bool LevelProgression::OnLastDifficulty() const {
    return Stored("Difficulty") == static_cast<int>(table_.difficulties.size()) - 1;
}
