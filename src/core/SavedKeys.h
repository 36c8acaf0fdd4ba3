#pragma once
// Every persistent key of the game, spelled exactly as saves hold them. Each key has one value
// type: the wallet's coin keys are floats, everything else is an int. Reads default to 0.

#include <string>

namespace SavedKeys {

// ---- wallet (written only by Wallet, except the running grenade total) ----------------
inline constexpr const char* kTotalScore = "TotalScore";  // float: coin balance
inline constexpr const char* kHighScore = "HighScore";    // float: most coins of one wallet
inline constexpr const char* kHealthBoxes = "HealthBoxes";
inline constexpr const char* kPurchaseGrenade = "PurchaseGrenade";  // grenades held
// Running total of grenades bought or granted; the item store and the grenade reward add
// to it, nothing lowers it. The wallet no longer adds it at start (saves stay compatible).
inline constexpr const char* kPurchaseGrenades = "PurchaseGrenades";
inline constexpr const char* kTotalSpinTurns = "TotalSpinTurns";
// int: the sector (0 to 11) of a fortune-wheel turn that has taken its spin and not paid its
// prize yet, -1 (or absent) when none. Stored with the spin, cleared with the prize, so a turn
// cut short by the game stopping is paid at the next start.
inline constexpr const char* kWheelPendingSector = "WheelPendingSector";

// ---- progression -------------------------------------------------------------------------
inline constexpr const char* kLevelNumber = "LevelNumber";  // 1-based level to play
inline constexpr const char* kDifficulty = "Difficulty";    // 0 easy, 1 medium, 2 hard
inline constexpr const char* kEasyLevelUnlock = "EasyLevelUnlock";
inline constexpr const char* kMediamLevelUnlock = "MediamLevelUnlock";
inline constexpr const char* kHardLevelUnlock = "HardLevelUnlock";
inline constexpr const char* kDontRepeate = "DontRepeate";
// Best stars (1-3) of a level in a difficulty: "BestStars_" + difficulty index + "_" + level
// number ("BestStars_0_4" is level 4 of easy). Written at each level end when the run beats
// it; the level list shows it. 0 (absent) means never finished.
inline constexpr const char* kBestStarsPrefix = "BestStars_";
inline std::string BestStarsKey(int difficulty, int level) {
    return kBestStarsPrefix + std::to_string(difficulty) + "_" + std::to_string(level);
}

// ---- weapons -----------------------------------------------------------------------------
inline constexpr const char* kWeaponPrefix = "Weapon_";  // followed by the weapon number
inline constexpr const char* kSlectedWeaponIndex = "SlectedWeaponIndex";
inline constexpr const char* kUnlockedWeaponIndex = "UnlockedWeaponIndex";
inline constexpr const char* kRepeatOnce = "RepeatOnce";

// ---- controls and settings ---------------------------------------------------------------
inline constexpr const char* kAutomatic = "Automatic";  // 1 automatic fire, 0 manual
inline constexpr const char* kRepeatAuto = "repeatAuto";
inline constexpr const char* kSound = "Sound";  // 0 on, 1 off
inline constexpr const char* kMusic = "Music";  // 0 on, 1 off
inline constexpr const char* kQuality = "Quality";
inline constexpr const char* kGameMode = "GameMode";

// ---- short-of-funds item flags and rating ------------------------------------------------
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kGernades = "Gernades";
inline constexpr const char* kHealth = "Health";
inline constexpr const char* kRate = "rate";

}  // namespace SavedKeys
