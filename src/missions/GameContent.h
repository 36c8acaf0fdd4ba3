#pragma once
// The game's editor data, read from the content directory before any scene is built:
//   levels.json   per level (1 to 17): spawn point, soldiers, barrels, the enemy and task
//                 counts, objective records and lines, coin figure, reference time, tasks
//   rewards.json  the RewardCatalog asset
//   progression.json  the campaign's tunables (ProgressionContent)
// Every field is checked (type, presence, range, agreement between the counts and what is
// placed); the first
// fault is returned naming the file and the field, and nothing of a faulty load is used: the
// binary exits with code 2 rather than run on half-read data.

#include "core/ContentRange.h"
#include "core/LevelReferenceTimes.h"
#include "core/RewardCatalog.h"
#include "missions/LevelObjectives.h"
#include "missions/ProgressionContent.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an enemy soldier carries; it sets how he shoots (see SoldierWeaponSettings).
enum class SoldierWeapon { Rifle, SMG, Sniper, MachineGun };
// "Rifle", "SMG", "Sniper", "MachineGun".
std::string_view ToString(SoldierWeapon weapon);
std::optional<SoldierWeapon> ParseSoldierWeapon(std::string_view name);

struct SpawnPoint {
    glm::vec3 position{0.0f};
    glm::vec3 eulerAngles{0.0f};  // degrees
};

struct SoldierContent {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;               // degrees, 0 faces +Z
    std::vector<glm::vec3> patrol;  // walked in a loop; empty: stands guard
    SoldierWeapon weapon = SoldierWeapon::Rifle;
};

// A mission object that carries one of the level's tasks. Types:
//   "Weapon"            a mission weapon to collect; `weapon` names it ("RPG", "Remote", a gun)
//   "Documents"         the secret documents
//   "Hostage"           the captured commando to rescue
//   "EscapeHelicopter"  lands at `position`, flying in from `approachFrom` once it appears
//   "Truck", "Tank"     demolition targets (the truck for the rocket launcher, the tank for
//                       the remote bomb)
// A level lists one object per task, in task order. The object of a level's last task in a
// two-task level appears only when the first task is done (appearsOnTask); every other
// object stands in the level from the start, its radar marker showing once its task is open.
// While its task is the open one, the mission banner says `message` and does `countdown`
// with the task countdown.
enum class TaskCountdown {
    Start,  // "start": show the countdown's panel and start it from the full time
    Hide,   // "hide": hide its panel (the countdown starts with a later task)
    Keep,   // "keep": leave the countdown and its panel as they are
};
// "start", "hide", "keep".
std::optional<TaskCountdown> ParseTaskCountdown(std::string_view name);
struct TaskObjectContent {
    std::string type;
    glm::vec3 position{0.0f};
    std::string weapon;
    int rockets = 0;  // a rocket launcher's rockets, granted to the wallet when it is taken
    glm::vec3 approachFrom{0.0f};
    bool appearsOnTask = false;
    std::string message;
    TaskCountdown countdown = TaskCountdown::Start;
};

// The most rockets a mission launcher may come with.
inline constexpr int kMostMissionRockets = 10;

// The task object types content may name.
inline constexpr std::array<std::string_view, 6> kTaskObjectTypes = {
    "Weapon", "Documents", "Hostage", "EscapeHelicopter", "Truck", "Tank"};

// The enemy aircraft of a level: a spawner releasing `count` of them (each a "Helicopter"
// or a "Drone", chosen at random from `kinds`) from its spawn points, spawnDelay seconds
// apart; the cover point they pull back to; and the next wave of soldiers that comes in when
// the last of them is destroyed.
struct AircraftContent {
    glm::vec3 cover{0.0f};
    std::vector<glm::vec3> spawnPoints;
    std::vector<std::string> kinds;
    int count = 0;
    float spawnDelay = 0.0f;
    std::vector<SoldierContent> nextWave;
};

// How an enemy aircraft fires at one difficulty: it opens fire within `range` metres (never
// farther than the player can make it out through the haze), each round leaves within a cone
// of `spread` degrees about its nose, and a round that hits takes `damage` hit points.
struct AircraftFire {
    float range = 60.0f;
    float spread = 4.0f;
    float damage = 5.0f;
};

// The farthest an aircraft may fire from: the player still sees it there.
inline constexpr float kMostAircraftFireRange = 100.0f;
inline constexpr float kMostAircraftSpread = 30.0f;
inline constexpr float kMostAircraftRoundDamage = 50.0f;

// The weapon number (1 to 11, the kit's order) of the weapon named `name`; 0 for a name
// that is not a weapon the player can carry.
int KitWeaponNumber(std::string_view name);

struct LevelContent {
    int levelNo = 0;
    SpawnPoint spawn;
    int TotalEnemies = 0;  // must equal the soldiers placed
    int TaskTotal = 0;
    std::vector<SoldierContent> soldiers;
    std::vector<glm::vec3> barrels;
    LevelObjectives details;                    // objective records, at least three
    std::array<std::string, 3> objectiveLines;  // the briefing's three lines
    std::vector<TaskObjectContent> Tasks;
    std::optional<AircraftContent> aircraft;

    // Every enemy that can die in the level: soldiers, aircraft, next-wave soldiers.
    int EnemiesPlaced() const;
};

// The gameplay scene holds this many level roots; the content has one entry per level.
inline constexpr int kLevelCount = 17;
// A level has at most this many mission tasks (the kill counter and the banner know 0 to 2).
inline constexpr int kMostTasks = 2;
// Every position of a level lies on the shared base map: x, y and z within this of its middle.
inline constexpr double kMapHalfExtent = 60.0;
// An escape helicopter may start its flight off the map, but no further than this.
inline constexpr double kApproachHalfExtent = 150.0;
// The most enemies one level holds: more is no longer a level a phone plays smoothly.
inline constexpr int kMostEnemies = 30;

// The range of every number and list in levels.json and rewards.json.
inline constexpr ContentField kLevelsRanges[] = {
    {"levels", {kLevelCount, kLevelCount}, ContentBound::Entries},
    {"levelNo", {1, kLevelCount}},
    {"levelCash", {0, 1000000}},
    {"levelCash", {kLevelCount, kLevelCount}, ContentBound::Entries},
    {"levelTimes", {1, 3600}},
    {"levelTimes", {kLevelCount, kLevelCount}, ContentBound::Entries},
    {"TotalEnemies", {1, kMostEnemies}},
    {"TaskTotal", {0, kMostTasks}},
    {"position", {-kMapHalfExtent, kMapHalfExtent}},
    {"rotation", {-360, 360}},
    {"yaw", {-360, 360}},
    {"soldiers", {0, kMostEnemies}, ContentBound::Entries},
    {"patrol", {-kMapHalfExtent, kMapHalfExtent}},
    {"patrol", {0, 16}, ContentBound::Entries},
    {"barrels", {-kMapHalfExtent, kMapHalfExtent}},
    {"barrels", {0, 32}, ContentBound::Entries},
    {"objectiveTasks", {3, 8}, ContentBound::Entries},
    {"targetEnemykilled", {1, kMostEnemies}},
    {"targetheadShotFire", {1, kMostEnemies}},
    {"GivenhealthMax", {1, 100}},
    {"GivenBulletsMax", {1, 10000}},
    {"TargetgernadeKill", {0, 100}},
    {"TargetBarrelKill", {0, 100}},
    {"TargetDroneKill", {0, kMostEnemies}},
    {"TargetHelliKill", {0, kMostEnemies}},
    {"targetedpickGernade", {0, 100}},
    {"targetPickHealth", {0, 100}},
    {"Pickweaponindex", {0, 100}},
    {"PickSecretDoxindex", {0, 100}},
    {"HostagerescueIndex", {0, 100}},
    {"DestroyTank_targtet", {0, 100}},
    {"Tasks", {0, kMostTasks}, ContentBound::Entries},
    {"approachFrom", {-kApproachHalfExtent, kApproachHalfExtent}},
    {"cover", {-kMapHalfExtent, kMapHalfExtent}},
    {"spawnPoints", {-kMapHalfExtent, kMapHalfExtent}},
    {"spawnPoints", {1, 8}, ContentBound::Entries},
    {"kinds", {1, 8}, ContentBound::Entries},
    {"count", {1, kMostEnemies}},
    {"spawnDelay", {0, 600}},
    {"nextWave", {0, kMostEnemies}, ContentBound::Entries},
    {"playerPrice", {0, 1000000}},
    {"playerPrice", {1, 64}, ContentBound::Entries},
    {"playerImages", {1, 64}, ContentBound::Entries},
    {"rockets", {0, kMostMissionRockets}},
    // How aircraft fire on each difficulty: no farther than the player could see them.
    {"aircraftFire", {3, 3}, ContentBound::Entries},
    {"range", {5, kMostAircraftFireRange}},
    {"spread", {0, kMostAircraftSpread}},
    {"damage", {0.1, kMostAircraftRoundDamage}},
};
// The longest briefing line: the briefing types it out a character at a time.
inline constexpr std::size_t kLongestObjectiveLine = 200;
// The longest mission banner message: one line across the level screen.
inline constexpr std::size_t kLongestBannerMessage = 200;

struct GameContent {
    std::vector<LevelContent> levels;  // level L at index L - 1
    std::vector<int> levelCash;        // coin figure of the level-complete panel, per level
    LevelReferenceTimes referenceTimes;
    std::array<AircraftFire, 3> aircraftFire;  // by difficulty: easy, medium, hard
    RewardCatalog rewardCatalog;
    ProgressionContent progression;

    // Level L (1-based), or null outside the content.
    const LevelContent* Level(int levelNumber) const;
    // The briefing's line n (1 to 3) of every level, in level order.
    std::vector<std::string> ObjectiveLines(int lineNumber) const;
    // Every level's objective records, in level order.
    std::vector<LevelObjectives> ObjectivesPerLevel() const;
};

struct GameContentLoad {
    GameContent content;
    std::optional<std::string> error;  // "<file>: <field path>: <what is wrong>"
};

inline constexpr const char* kLevelsFile = "levels.json";
inline constexpr const char* kRewardsFile = "rewards.json";

// Reads both files from `contentDir`. On error `content` is empty.
GameContentLoad LoadGameContent(const std::filesystem::path& contentDir);

// The checks on parsed documents; `source` heads each error. On error `out` is untouched.
std::optional<std::string> ParseLevelsContent(const nlohmann::json& document,
                                              std::string_view source, GameContent& out);
std::optional<std::string> ParseRewardsContent(const nlohmann::json& document,
                                               std::string_view source, RewardCatalog& out);
