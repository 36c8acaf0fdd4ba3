/*
 * Turns the levels, rewards and progression JSON files into one GameContent, checking value ranges
 * and the rules that tie fields together. LoadGameContent reads the three files in turn and stops
 * at the first error. For the levels file, LevelsParser walks down from the document to levels,
 * soldiers, objectives and task objects, handing each step the JSON path that error messages
 * quote. Failures are kept in a ContentReader, so many calls ignore the returned bool and test
 * ok() later. Results are gathered in local objects and handed over once everything has passed.
 */
#include "missions/GameContent.h"

#include "core/ContentReader.h"
#include "missions/Objective.h"
#include "platform/fpskit/weapons/WeaponCatalog.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

using nlohmann::json;

// consteval makes the compiler do the lookup, so the field name must be a constant. A name known
// only while reading, such as an objective's target field, goes through TargetRange instead.
consteval ContentRange Range(std::string_view field) {
    return RangeOf(kLevelsRanges, field);
}
// Limits how many entries a list may hold, where Range limits the values themselves. "barrels"
// uses both: Entries for the number of barrels, Range for each position.
consteval ContentRange Entries(std::string_view field) {
    return EntriesOf(kLevelsRanges, field);
}
// Picture and price entries: weapon numbers 0 to the last shop weapon.
constexpr std::size_t kWeaponEntries = fo::kit::WeaponInventory::kShopWeapons + 1;

// One table serves both directions, ToString and ParseSoldierWeapon, so a weapon is written and
// read with the same spelling.
struct SoldierWeaponName {
    SoldierWeapon weapon;
    std::string_view name;
};
// A new SoldierWeapon value needs a row here: without one ToString gives "?" and content that
// names it is rejected. The error text in LevelsParser::Soldier lists the names by hand and has to
// follow.
constexpr SoldierWeaponName kSoldierWeapons[] = {
    {SoldierWeapon::Rifle, "Rifle"},
    {SoldierWeapon::SMG, "SMG"},
    {SoldierWeapon::Sniper, "Sniper"},
    {SoldierWeapon::MachineGun, "MachineGun"},
};

using Path = std::string_view;

// The range of an objective's target field (each kind names its own).
ContentRange TargetRange(std::string_view field) {
    // Target field names come from the objective rules at run time, so a name without a range is
    // possible here; it gets the range 0 to 0 instead of going unchecked.
    const ContentRange* range = FindRange(kLevelsRanges, field);
    return range ? *range : ContentRange{0, 0};
}

// Reads one levels document. Each reading method fills its out argument and returns whether all is
// still well; the error itself stays in in_. An out argument may be half filled after a failure,
// which does no harm because Parse then throws the whole result away.
class LevelsParser {
public:
    explicit LevelsParser(std::string_view source) : in_(source) {}

    std::optional<std::string> Parse(const json& document, GameContent& out);

private:
    bool Level(const json& value, Path path, int levelNumber, LevelContent& out);
    bool Spawn(const json& value, Path path, SpawnPoint& out);
    bool Soldier(const json& value, Path path, SoldierContent& out);
    bool Objective(const json& value, Path path, const LevelContent& level, ::Objective& out);
    bool Achievable(const ::Objective& objective, Path path, const LevelContent& level);
    bool TaskObject(const json& value, Path path, TaskObjectContent& out);
    bool TaskObjects(Path path, const LevelContent& level);
    bool Aircraft(const json& value, Path path, AircraftContent& out);
    bool ApproachFrom(const json& value, Path path, TaskObjectContent& out);
    bool PerLevelInts(const json& document, std::string_view key, ContentRange range,
                      std::vector<int>& out);
    bool AircraftFireTable(const json& document, std::array<AircraftFire, 3>& out);

    // Returns a new string that callers pass on as a string_view Path. The string lives until the
    // end of the full expression, so use it directly as an argument; to keep a path longer, store
    // it as std::string, as Level does with linesPath.
    std::string At(Path path, std::string_view key) const {
        return ContentReader::Member(path, key);
    }

    ContentReader in_;
};

// Returns the error text, or nullopt on success. Only the four parts that come from the levels
// file are written to out, so a reward catalog or progression already in it is left alone.
std::optional<std::string> LevelsParser::Parse(const json& document, GameContent& out) {
    if (!in_.Object(document, "", {"levels", "levelCash", "levelTimes", "aircraftFire"})) {
        return in_.error();
    }
    GameContent content;
    if (const json* levels = in_.Field(document, "", "levels")) {
        in_.List(*levels, "levels", Entries("levels"), [&](const json& level, Path at) {
            // The entry is added before size() is read, so the first level is number 1. The
            // reference stays good for the whole Level call because the list grows again only with
            // the next entry.
            auto& read = content.levels.emplace_back();
            return Level(level, at, static_cast<int>(content.levels.size()), read);
        });
    }
    // The results of both calls are ignored on purpose: a failure stays in in_ and is picked up by
    // the ok() tests below.
    PerLevelInts(document, "levelCash", Range("levelCash"), content.levelCash);
    PerLevelInts(document, "levelTimes", Range("levelTimes"), content.referenceTimes.levelTimes);
    if (in_.ok()) {
        AircraftFireTable(document, content.aircraftFire);
    }
    if (!in_.ok()) {
        return in_.error();
    }
    // Nothing has touched out before this point, so a failed parse leaves the caller's content as
    // it was.
    out.aircraftFire = content.aircraftFire;
    out.levels = std::move(content.levels);
    out.levelCash = std::move(content.levelCash);
    out.referenceTimes = std::move(content.referenceTimes);
    return std::nullopt;
}

// Serves levelCash and levelTimes, which differ in key and value range. Entry 0 belongs to level
// 1.
bool LevelsParser::PerLevelInts(const json& document, std::string_view key, ContentRange range,
                                std::vector<int>& out) {
    const json* list = in_.Field(document, "", key);
    if (!list) {
        return false;
    }
    // One entry per level: both lists have the same count range.
    std::vector<int> values;
    in_.List(*list, key, Entries("levelCash"), [&](const json& v, Path path) {
        return in_.Int(v, path, values.emplace_back(), range);
    });
    // Runs after a bad entry too, leaving a partial list in out; the false result tells the caller
    // not to use it.
    out = std::move(values);
    return in_.ok();
}

// Fills a fixed array by index instead of growing a list, so the checks for type and size are made
// by hand before the loop.
bool LevelsParser::AircraftFireTable(const json& document, std::array<AircraftFire, 3>& out) {
    const json* table = in_.Field(document, "", "aircraftFire");
    if (!table) {
        return false;
    }
    // One entry per difficulty: easy, medium, hard.
    static_assert(Entries("aircraftFire").minimum == 3 && Entries("aircraftFire").maximum == 3);
    if (!table->is_array()) {
        return in_.Fail("aircraftFire", "expected a list, one entry per difficulty");
    }
    // Has to come before the loop, which indexes the JSON list up to out.size() - 1: reading past
    // the end of a const nlohmann array is undefined. The static_assert ties the permitted size to
    // the array's 3 entries.
    if (!in_.ListSize(table->size(), "aircraftFire", Entries("aircraftFire"))) {
        return false;
    }
    for (std::size_t i = 0; i < out.size() && in_.ok(); ++i) {
        const json& entry = (*table)[i];
        const std::string path = ContentReader::Element("aircraftFire", i);
        if (!in_.Object(entry, path, {"range", "spread", "damage"})) {
            break;
        }
        AircraftFire& fire = out[i];
        const json* range = in_.Field(entry, path, "range");
        // Each lookup depends on the one before, so a damage pointer that is not null proves that
        // range and spread were found as well.
        const json* spread = range ? in_.Field(entry, path, "spread") : nullptr;
        const json* damage = spread ? in_.Field(entry, path, "damage") : nullptr;
        if (!damage) {
            break;
        }
        // The && chain stops at the first value that is out of range. Its result is dropped
        // because the loop condition and the final return both ask in_.ok().
        in_.Float(*range, At(path, "range"), fire.range, Range("range")) &&
            in_.Float(*spread, At(path, "spread"), fire.spread, Range("spread")) &&
            in_.Float(*damage, At(path, "damage"), fire.damage, Range("damage"));
    }
    return in_.ok();
}

// The order of the reads is part of the checks, whatever the order in the JSON: TotalEnemies comes
// before the soldier count and the objectives, barrels before the objectives, and TaskTotal before
// Tasks. Moving a read below its user would compare against a default value.
bool LevelsParser::Level(const json& value, Path path, int levelNumber, LevelContent& out) {
    if (!in_.Object(value, path,
                    {"levelNo", "spawn", "TotalEnemies", "TaskTotal", "soldiers", "barrels",
                     "objectiveTasks", "LevelObjectiveTxts", "Tasks", "aircraft"})) {
        return false;
    }
    auto field = [&](std::string_view key) { return in_.Field(value, path, key); };

    // levelNo must repeat the level's place in the list: the third entry has to say 3. This
    // catches a level that was moved, left out or pasted twice.
    if (const json* v = field("levelNo");
        v && in_.Int(*v, At(path, "levelNo"), out.levelNo, Range("levelNo")) &&
        out.levelNo != levelNumber) {
        return in_.Fail(At(path, "levelNo"),
                        fmt::format("expected {} (levels are in order)", levelNumber));
    }
    if (const json* v = field("spawn")) {
        Spawn(*v, At(path, "spawn"), out.spawn);
    }
    if (const json* v = field("TotalEnemies")) {
        in_.Int(*v, At(path, "TotalEnemies"), out.TotalEnemies, Range("TotalEnemies"));
    }
    if (const json* v = field("TaskTotal")) {
        in_.Int(*v, At(path, "TaskTotal"), out.TaskTotal, Range("TaskTotal"));
    }
    if (const json* v = field("soldiers")) {
        in_.List(*v, At(path, "soldiers"), Entries("soldiers"),
                 [&](const json& s, Path p) { return Soldier(s, p, out.soldiers.emplace_back()); });
    }
    // Aircraft are optional, so the key is tested with contains first; operator[] on a const JSON
    // object needs a key that exists. The emplace also marks the level as having aircraft, which
    // selects between the two enemy counts below.
    if (in_.ok() && value.contains("aircraft")) {
        Aircraft(value["aircraft"], At(path, "aircraft"), out.aircraft.emplace());
    }
    // Without aircraft the soldiers are the level's only enemies, so their number alone must match
    // TotalEnemies.
    if (in_.ok() && !out.aircraft && static_cast<int>(out.soldiers.size()) != out.TotalEnemies) {
        return in_.Fail(At(path, "soldiers"),
                        fmt::format("expected exactly TotalEnemies ({}) soldiers, found {}",
                                    out.TotalEnemies, out.soldiers.size()));
    }
    // With aircraft the total is spread over three sources, and the message lists each of them to
    // show which number is off.
    if (in_.ok() && out.aircraft && out.EnemiesPlaced() != out.TotalEnemies) {
        return in_.Fail(path, fmt::format("level {}: soldiers ({}) + aircraft ({}) + next-wave "
                                          "soldiers ({}) must equal TotalEnemies ({})",
                                          levelNumber, out.soldiers.size(), out.aircraft->count,
                                          out.aircraft->nextWave.size(), out.TotalEnemies));
    }
    if (const json* v = field("barrels")) {
        in_.List(*v, At(path, "barrels"), Entries("barrels"), [&](const json& b, Path p) {
            return in_.Vec3(b, p, out.barrels.emplace_back(), Range("barrels"));
        });
    }
    if (const json* v = field("objectiveTasks")) {
        in_.List(*v, At(path, "objectiveTasks"), Entries("objectiveTasks"),
                 [&](const json& o, Path p) {
                     // The level is passed while still being filled; by now it holds the
                     // TotalEnemies and barrels that Achievable looks at.
                     return Objective(o, p, out, out.details.objectiveTasks.emplace_back());
                 });
    }
    if (const json* v = field("LevelObjectiveTxts")) {
        const std::string linesPath = At(path, "LevelObjectiveTxts");
        // The size must be known before the loop indexes the list. After an earlier error this
        // test is skipped, but the loop also asks ok() and then reads nothing.
        if (in_.ok() && (!v->is_array() || v->size() != out.objectiveLines.size())) {
            return in_.Fail(linesPath, "expected a list of exactly three objective lines");
        }
        for (std::size_t i = 0; i < out.objectiveLines.size() && in_.ok(); ++i) {
            in_.Text((*v)[i], ContentReader::Element(linesPath, i), out.objectiveLines[i],
                     kLongestObjectiveLine);
        }
    }
    if (const json* v = field("Tasks")) {
        in_.List(*v, At(path, "Tasks"), Entries("Tasks"),
                 [&](const json& t, Path p) { return TaskObject(t, p, out.Tasks.emplace_back()); });
        // Checked once the list is complete, since the rules depend on the number of task objects
        // and on which one is last. After a read error the list may be cut short, and its count
        // would mean nothing.
        if (in_.ok()) {
            TaskObjects(At(path, "Tasks"), out);
        }
    }
    return in_.ok();
}

// The JSON field "rotation" ends up in eulerAngles.
bool LevelsParser::Spawn(const json& value, Path path, SpawnPoint& out) {
    if (!in_.Object(value, path, {"position", "rotation"})) {
        return false;
    }
    if (const json* v = in_.Field(value, path, "position")) {
        in_.Vec3(*v, At(path, "position"), out.position, Range("position"));
    }
    if (const json* v = in_.Field(value, path, "rotation")) {
        in_.Vec3(*v, At(path, "rotation"), out.eulerAngles, Range("rotation"));
    }
    return in_.ok();
}

// Reads the soldiers placed in a level and also those of an aircraft's next wave, so a change to
// the accepted fields applies to both lists.
bool LevelsParser::Soldier(const json& value, Path path, SoldierContent& out) {
    if (!in_.Object(value, path, {"position", "yaw", "patrol", "weapon"})) {
        return false;
    }
    if (const json* v = in_.Field(value, path, "position")) {
        in_.Vec3(*v, At(path, "position"), out.position, Range("position"));
    }
    if (const json* v = in_.Field(value, path, "yaw")) {
        in_.Float(*v, At(path, "yaw"), out.yaw, Range("yaw"));
    }
    if (const json* v = in_.Field(value, path, "patrol")) {
        in_.List(*v, At(path, "patrol"), Entries("patrol"), [&](const json& p, Path at) {
            return in_.Vec3(p, at, out.patrol.emplace_back(), Range("patrol"));
        });
    }
    if (const json* v = in_.Field(value, path, "weapon")) {
        std::string name;
        if (in_.Text(*v, At(path, "weapon"), name)) {
            // An unknown name is an error, not a silent fallback to the default weapon; out.weapon
            // changes only when the name is in the table.
            if (const auto weapon = ParseSoldierWeapon(name)) {
                out.weapon = *weapon;
            } else {
                return in_.Fail(At(path, "weapon"),
                                fmt::format("{} is not a soldier weapon; expected Rifle, SMG, "
                                            "Sniper or MachineGun",
                                            ContentReader::Quote(name)));
            }
        }
    }
    return in_.ok();
}

// Which fields are accepted depends on the task, so the keys are checked by hand in the loop below
// instead of through in_.Object. The type is written ::Objective because inside the class the
// plain name means this method.
bool LevelsParser::Objective(const json& value, Path path, const LevelContent& level,
                             ::Objective& out) {
    if (!in_.ok()) {
        return false;
    }
    if (!value.is_object()) {
        return in_.Fail(path, "expected an objective record");
    }
    // Read ahead of the other fields, since the task decides which target field belongs here.
    const json* taskValue = in_.Field(value, path, "task");
    std::string taskName;
    if (!taskValue || !in_.Text(*taskValue, At(path, "task"), taskName)) {
        return false;
    }
    const auto task = ParseObjectiveKind(taskName);
    if (!task) {
        return in_.Fail(At(path, "task"), fmt::format("{} is not an objective kind (ObjectiveKind)",
                                                      ContentReader::Quote(taskName)));
    }
    out.task = *task;
    const ObjectiveRule* rule = RuleOf(*task);
    // Null for a kind that has no rule or whose rule names no target field; such an objective may
    // carry task, taskDone and underscore keys, nothing else.
    const ObjectiveRule* target = rule && !rule->targetField.empty() ? rule : nullptr;
    // Checked up front because the loop only sees keys that are present and would pass over a
    // missing target without a word.
    if (target && !value.contains(target->targetField)) {
        return in_.Fail(At(path, target->targetField),
                        fmt::format("missing field (the target of {})", taskName));
    }
    // Keys that begin with an underscore are skipped, so content can carry notes in them. A target
    // that belongs to another kind is refused by name instead of being ignored.
    for (const auto& [key, item] : value.items()) {
        const std::string at = At(path, key);
        if (key == "task" || (!key.empty() && key.front() == '_')) {
            continue;
        }
        if (key == "taskDone") {
            in_.Bool(item, at, out.taskDone);
            continue;
        }
        if (!target || key != target->targetField) {
            return in_.Fail(at, fmt::format("not a field of a {} objective", taskName));
        }
        const ContentRange range = TargetRange(key);
        // A rule stores its target through one of two member pointers: wholeTarget for an int,
        // otherwise numberTarget for a float. A rule with a target field must set one of them, as
        // a null member pointer cannot be followed.
        if (target->wholeTarget) {
            in_.Int(item, at, out.*(target->wholeTarget), range);
        } else {
            in_.Float(item, at, out.*(target->numberTarget), range);
        }
    }
    // Runs after the loop, when the target has been stored. Errors point at the target field if
    // the kind has one, otherwise at the objective as a whole.
    return in_.ok() && Achievable(out, target ? At(path, target->targetField) : path, level);
}

// Rejects targets that pass their plain range but could not be met in this level, or would make no
// sense as a goal. The level's TotalEnemies and barrels must have been read already.
bool LevelsParser::Achievable(const ::Objective& objective, Path path, const LevelContent& level) {
    switch (objective.task) {
        case ObjectiveKind::Enemykill:
        case ObjectiveKind::HeadShot: {
            const int target = objective.task == ObjectiveKind::Enemykill
                                   ? objective.killTarget
                                   : objective.headShotTarget;
            // With TotalEnemies 12, targets 1 to 12 pass, while 0 and 13 are refused. Kills and
            // head shots share this limit.
            if (target < 1 || target > level.TotalEnemies) {
                return in_.Fail(path, fmt::format("expected 1 to TotalEnemies ({}), found {}",
                                                  level.TotalEnemies, target));
            }
            return true;
        }
        case ObjectiveKind::PlayerHealth:
            // Exactly 100 is accepted and 0 is not.
            if (objective.healthToKeep <= 0.0f || objective.healthToKeep > 100.0f) {
                return in_.Fail(path, "expected a health above 0 and at most 100");
            }
            return true;
        case ObjectiveKind::UsedBullet:
            // The limit is a float, so 0.5 gets as far as this test and is refused here.
            if (objective.bulletLimit < 1.0f) {
                return in_.Fail(path, "expected a limit of at least 1 bullet");
            }
            return true;
        case ObjectiveKind::BarrelKill:
            if (level.barrels.empty()) {
                return in_.Fail(path, "a barrel objective needs barrels in the level");
            }
            // A barrel objective still needs the general check on its target below.
            [[fallthrough]];
        default:
            // Kinds with a whole-number target accept 0 but nothing negative; kinds without one
            // pass as they are.
            if (const ObjectiveRule* rule = RuleOf(objective.task);
                rule && rule->wholeTarget && objective.*(rule->wholeTarget) < 0) {
                return in_.Fail(path, "expected a target of at least 0");
            }
            return true;
    }
}

}  // namespace

// Counts every enemy the level will bring: placed soldiers, aircraft and the soldiers of the next
// wave. With 6 soldiers, an aircraft count of 2 and 4 in the next wave it gives 6 + 2 + 4 = 12,
// which Level requires TotalEnemies to equal.
int LevelContent::EnemiesPlaced() const {
    const int fromAircraft =
        aircraft ? aircraft->count + static_cast<int>(aircraft->nextWave.size()) : 0;
    return static_cast<int>(soldiers.size()) + fromAircraft;
}

// The number is the weapon's index in the standard order. The search starts at 1 because 0 is the
// answer for "not found"; grenades are passed over by kind, so naming one gives 0 as well.
int KitWeaponNumber(std::string_view name) {
    const std::vector<fo::kit::WeaponSettings> order = fo::kit::StandardWeaponOrder();
    for (std::size_t n = 1; n < order.size(); ++n) {
        if (order[n].name == name && order[n].kind != fo::kit::WeaponKind::Grenade) {
            return static_cast<int>(n);
        }
    }
    return 0;
}

namespace {

// Fields that suit only some types are refused elsewhere instead of ignored, so a misplaced
// weapon, rockets or approachFrom shows up at load time.
bool LevelsParser::TaskObject(const json& value, Path path, TaskObjectContent& out) {
    if (!in_.Object(value, path,
                    {"type", "position", "weapon", "rockets", "approachFrom", "appearsOnTask",
                     "message", "countdown"})) {
        return false;
    }
    if (const json* v = in_.Field(value, path, "type")) {
        in_.Text(*v, At(path, "type"), out.type);
    }
    // The type has to be known to be good before the weapon and approachFrom branches below choose
    // by it.
    if (in_.ok() && std::find(kTaskObjectTypes.begin(), kTaskObjectTypes.end(), out.type) ==
                        kTaskObjectTypes.end()) {
        return in_.Fail(At(path, "type"), fmt::format("{} is not a task object type",
                                                      ContentReader::Quote(out.type)));
    }
    if (const json* v = in_.Field(value, path, "position")) {
        in_.Vec3(*v, At(path, "position"), out.position, Range("position"));
    }
    if (in_.ok() && out.type == "Weapon") {
        // The name must be one KitWeaponNumber finds, so a grenade or a misspelt weapon ends here.
        if (const json* v = in_.Field(value, path, "weapon");
            v && in_.Text(*v, At(path, "weapon"), out.weapon) && KitWeaponNumber(out.weapon) < 1) {
            return in_.Fail(At(path, "weapon"),
                            fmt::format("{} is not a weapon the player can carry",
                                        ContentReader::Quote(out.weapon)));
        }
    } else if (in_.ok() && value.contains("weapon")) {
        return in_.Fail(At(path, "weapon"), "only a Weapon names a weapon");
    }
    // Optional, and read after the weapon because it is accepted for the RPG alone. When absent,
    // out.rockets keeps its default.
    if (in_.ok() && value.contains("rockets")) {
        if (out.weapon != "RPG") {
            return in_.Fail(At(path, "rockets"),
                            "only the rocket launcher (RPG) comes with rockets");
        }
        in_.Int(value["rockets"], At(path, "rockets"), out.rockets, Range("rockets"));
    }
    if (in_.ok() && out.type == "EscapeHelicopter") {
        // Must follow the read of position: ApproachFrom compares the start of the flight with the
        // landing height.
        if (const json* v = in_.Field(value, path, "approachFrom")) {
            ApproachFrom(*v, At(path, "approachFrom"), out);
        }
    } else if (in_.ok() && value.contains("approachFrom")) {
        return in_.Fail(At(path, "approachFrom"), "only an EscapeHelicopter flies in");
    }
    if (in_.ok() && value.contains("appearsOnTask")) {
        in_.Bool(value["appearsOnTask"], At(path, "appearsOnTask"), out.appearsOnTask);
    }
    if (const json* v = in_.Field(value, path, "message")) {
        in_.Text(*v, At(path, "message"), out.message, kLongestBannerMessage);
    }
    if (const json* v = in_.Field(value, path, "countdown")) {
        std::string countdown;
        if (in_.Text(*v, At(path, "countdown"), countdown)) {
            // The word is turned into a TaskCountdown at load time, so later code handles the enum
            // and never meets an unknown word.
            if (const auto parsed = ParseTaskCountdown(countdown)) {
                out.countdown = *parsed;
            } else {
                return in_.Fail(
                    At(path, "countdown"),
                    fmt::format("{} is not start, hide or keep", ContentReader::Quote(countdown)));
            }
        }
    }
    return in_.ok();
}

// Checks the task objects as a group, after each has been read on its own: their number must equal
// TaskTotal, and appearsOnTask must be set on exactly the right one.
bool LevelsParser::TaskObjects(Path path, const LevelContent& level) {
    const auto count = static_cast<int>(level.Tasks.size());
    // The count test below would refuse this case too; testing it first gives a clearer message.
    if (level.TaskTotal == 0 && count != 0) {
        return in_.Fail(path, "a level without tasks carries no task objects");
    }
    if (count != level.TaskTotal) {
        return in_.Fail(path, fmt::format("expected one task object per task (TaskTotal {}), "
                                          "found {}",
                                          level.TaskTotal, count));
    }
    for (int t = 0; t < count; ++t) {
        // Only a level with kMostTasks tasks has a task object that appears later. With two tasks,
        // t = 0 gives false and t = 1 gives true, so the flags must read false, true. A level with
        // a single task must leave its flag false.
        const bool last = level.TaskTotal == kMostTasks && t == count - 1;
        if (level.Tasks[static_cast<std::size_t>(t)].appearsOnTask != last) {
            return in_.Fail(ContentReader::Element(path, static_cast<std::size_t>(t)),
                            last ? "the last task of a two-task level appears on its task "
                                   "(appearsOnTask true)"
                                 : "only the last task of a two-task level appears on its task");
        }
    }
    return true;
}

// Checks the aircraft record by itself. Whether count and nextWave fit the level's TotalEnemies is
// tested by Level afterwards, through EnemiesPlaced.
bool LevelsParser::Aircraft(const json& value, Path path, AircraftContent& out) {
    if (!in_.Object(value, path,
                    {"cover", "spawnPoints", "kinds", "count", "spawnDelay", "nextWave"})) {
        return false;
    }
    if (const json* v = in_.Field(value, path, "cover")) {
        in_.Vec3(*v, At(path, "cover"), out.cover, Range("cover"));
    }
    if (const json* v = in_.Field(value, path, "spawnPoints")) {
        in_.List(*v, At(path, "spawnPoints"), Entries("spawnPoints"), [&](const json& s, Path p) {
            return in_.Vec3(s, p, out.spawnPoints.emplace_back(), Range("spawnPoints"));
        });
    }
    if (const json* v = in_.Field(value, path, "kinds")) {
        in_.List(*v, At(path, "kinds"), Entries("kinds"), [&](const json& k, Path p) {
            std::string& kind = out.kinds.emplace_back();
            if (!in_.Text(k, p, kind)) {
                return false;
            }
            // Fail records the error and returns false, so it can end the || chain as the result
            // for an unknown kind.
            return kind == "Helicopter" || kind == "Drone" ||
                   in_.Fail(
                       p, fmt::format("{} is not Helicopter or Drone", ContentReader::Quote(kind)));
        });
    }
    if (const json* v = in_.Field(value, path, "count")) {
        in_.Int(*v, At(path, "count"), out.count, Range("count"));
    }
    if (const json* v = in_.Field(value, path, "spawnDelay")) {
        in_.Float(*v, At(path, "spawnDelay"), out.spawnDelay, Range("spawnDelay"));
    }
    if (const json* v = in_.Field(value, path, "nextWave")) {
        in_.List(*v, At(path, "nextWave"), Entries("nextWave"),
                 [&](const json& s, Path p) { return Soldier(s, p, out.nextWave.emplace_back()); });
    }
    return in_.ok();
}

// Needs out.position to be filled in. Equal heights are refused: for a landing at height 3, a
// start at 3 fails and one at 3.5 passes.
bool LevelsParser::ApproachFrom(const json& value, Path path, TaskObjectContent& out) {
    if (!in_.Vec3(value, path, out.approachFrom, Range("approachFrom"))) {
        return false;
    }
    // It flies in and comes down: the flight starts above where it lands.
    if (out.approachFrom.y <= out.position.y) {
        return in_.Fail(path, fmt::format("the flight starts at height {}, not above its landing "
                                          "position (height {})",
                                          out.approachFrom.y, out.position.y));
    }
    return true;
}

// Works like LevelsParser::Parse: errors gather in the reader, the catalog is built locally, and
// out is replaced only at the end. On an error out keeps what it had.
std::optional<std::string> ParseRewards(const json& document, std::string_view source,
                                        RewardCatalog& out) {
    ContentReader in(source);
    if (!in.Object(document, "", {"playerPrice", "playerImages"})) {
        return in.error();
    }
    RewardCatalog rewardCatalog;
    if (const json* v = in.Field(document, "", "playerPrice")) {
        in.List(*v, "playerPrice", Entries("playerPrice"), [&](const json& p, Path at) {
            return in.Int(p, at, rewardCatalog.playerPrice.emplace_back(), Range("playerPrice"));
        });
        // The position in the list is the weapon number, so a short list would leave the last
        // weapons without a price. Extra entries are allowed as far as the list's own count range
        // permits.
        if (in.ok() && rewardCatalog.playerPrice.size() < kWeaponEntries) {
            // The result is not needed here; the ok() test before the return picks the error up.
            in.Fail("playerPrice", fmt::format("expected an entry for each weapon number 0 to {}",
                                               kWeaponEntries - 1));
        }
    }
    if (const json* v = in.Field(document, "", "playerImages")) {
        in.List(*v, "playerImages", Entries("playerImages"), [&](const json& p, Path at) {
            std::string name;
            if (!in.Text(p, at, name)) {
                return false;
            }
            // An empty string is valid text to the reader, so it needs a test of its own.
            if (name.empty()) {
                return in.Fail(at, "expected a picture name");
            }
            rewardCatalog.playerImages.push_back(std::move(name));
            return true;
        });
        // Pictures are looked up by weapon number and also by fixed reward numbers, so the list
        // must be long enough for whichever use reaches further.
        const std::size_t needed =
            std::max<std::size_t>(kWeaponEntries, RewardCatalog::kMinimumPictures);
        if (in.ok() && rewardCatalog.playerImages.size() < needed) {
            in.Fail("playerImages",
                    fmt::format("expected at least {} pictures (6: grenade reward, 7: health-box "
                                "reward, one per weapon number)",
                                needed));
        }
    }
    if (!in.ok()) {
        return in.error();
    }
    out = std::move(rewardCatalog);
    return std::nullopt;
}

}  // namespace

// Gives "?" for a value without a table row, a text that ParseSoldierWeapon does not accept back.
std::string_view ToString(SoldierWeapon weapon) {
    for (const auto& entry : kSoldierWeapons) {
        if (entry.weapon == weapon) {
            return entry.name;
        }
    }
    return "?";
}

// Matches the whole word in lower case; "Start" gives nullopt. A new word also belongs in the
// error text in TaskObject.
std::optional<TaskCountdown> ParseTaskCountdown(std::string_view name) {
    if (name == "start") {
        return TaskCountdown::Start;
    }
    if (name == "hide") {
        return TaskCountdown::Hide;
    }
    if (name == "keep") {
        return TaskCountdown::Keep;
    }
    return std::nullopt;
}

// Case matters: "Rifle" is found, "rifle" gives nullopt.
std::optional<SoldierWeapon> ParseSoldierWeapon(std::string_view name) {
    for (const auto& entry : kSoldierWeapons) {
        if (entry.name == name) {
            return entry.weapon;
        }
    }
    return std::nullopt;
}

// Level numbers start at 1, so level 1 is levels[0]; 0 and anything past the last level give null.
// The pointer leads into the levels vector and is good only while that vector is unchanged.
const LevelContent* GameContent::Level(int levelNumber) const {
    if (levelNumber < 1 || levelNumber > static_cast<int>(levels.size())) {
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(levelNumber - 1)];
}

std::vector<std::string> GameContent::ObjectiveLines(int lineNumber) const {
    std::vector<std::string> lines;
    if (lineNumber < 1 || lineNumber > 3) {
        return lines;
    }
    for (const auto& level : levels) {
        lines.push_back(level.objectiveLines[static_cast<std::size_t>(lineNumber - 1)]);
    }
    return lines;
}

// Returns copies, so changes to them do not reach the loaded content. Entry 0 belongs to level 1.
std::vector<LevelObjectives> GameContent::ObjectivesPerLevel() const {
    std::vector<LevelObjectives> info;
    for (const auto& level : levels) {
        info.push_back(level.details);
    }
    return info;
}

// Each call makes its own parser, so an error from one document cannot carry over into the next.
std::optional<std::string> ParseLevelsContent(const json& document, std::string_view source,
                                              GameContent& out) {
    return LevelsParser(source).Parse(document, out);
}

// Gives other source files a way to reach ParseRewards, which is local to this one.
std::optional<std::string> ParseRewardsContent(const json& document, std::string_view source,
                                               RewardCatalog& out) {
    return ParseRewards(document, source, out);
}

// On failure load.error is set and load.content keeps its default, so callers must test error
// before using the content.
GameContentLoad LoadGameContent(const std::filesystem::path& contentDir) {
    GameContentLoad load;
    GameContent content;
    json document;
    const std::filesystem::path levels = contentDir / kLevelsFile;
    const std::filesystem::path rewards = contentDir / kRewardsFile;
    const std::filesystem::path progression = contentDir / kProgressionFile;
    // The conditions do the work: each step returns an error or nullopt, and the first error ends
    // the chain, so a file is parsed only if it was read. The one document variable is reused for
    // all three files, which makes the order of read and parse matter.
    if (auto error = ContentReader::ReadFile(levels, document)) {
        load.error = std::move(error);
    } else if (auto bad = ParseLevelsContent(document, levels.string(), content)) {
        load.error = std::move(bad);
    } else if (auto missing = ContentReader::ReadFile(rewards, document)) {
        load.error = std::move(missing);
    } else if (auto wrong =
                   ParseRewardsContent(document, rewards.string(), content.rewardCatalog)) {
        load.error = std::move(wrong);
    } else if (auto absent = ContentReader::ReadFile(progression, document)) {
        load.error = std::move(absent);
    } else if (auto faulty = ParseProgressionContent(document, progression.string(), kLevelCount,
                                                     content.progression)) {
        load.error = std::move(faulty);
    } else {
        // Reached only when all three files were read and parsed, so a partly filled content never
        // leaves this function.
        load.content = std::move(content);
    }
    return load;
}
