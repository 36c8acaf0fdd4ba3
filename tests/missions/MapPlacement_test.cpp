// The base map and the levels on it: the shipped map reads and every level's entries stand
// clear of its solids and on its navigation mesh; a planted bad entry is refused naming the
// level and the entry; faults in the map file name the field.

#include "missions/MapPlacement.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/store/TestDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

using nlohmann::json;

// Tests the placement check, the solid lookup and the map parser against the shipped content and
// small hand-made maps. The map and the levels are loaded into statics that the fixture's tests
// share, so a test that wants a bad level edits a copy. Two tables drive the refusal cases: a row
// plants one fault, and the test looks for a fragment of the resulting error text. The map-file
// rows leave the statics alone and read the JSON again for each row.
std::filesystem::path Content() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content";
}

// The parser throws on malformed or empty input, so an unreadable file fails the test here instead
// of passing on a null document.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Loaded once: building the navigation mesh is the slow part.
class Placement : public ::testing::Test {
protected:
    // GoogleTest calls this once per suite, and PlantedEntries inherits it as a suite of its own.
    // Both suites therefore load and free their own pair of objects through the same two pointers.
    static void SetUpTestSuite() {
        MapContentLoad map = LoadMapContent(Content() / kBaseMapFile);
        ASSERT_FALSE(map.error) << *map.error;
        GameContentLoad game = LoadGameContent(Content());
        ASSERT_FALSE(game.error) << *game.error;
        map_ = new MapContent(std::move(map.map));
        game_ = new GameContent(std::move(game.content));
    }
    static void TearDownTestSuite() {
        delete map_;
        delete game_;
    }
    // Gives nullopt when the levels fit and the error text otherwise. The two file names are
    // passed in because the messages quote them, and the mesh lives for one call, so no result
    // carries over to the next.
    static std::optional<std::string> Check(const GameContent& game) {
        fo::NavMesh mesh;
        return CheckLevelPlacement(*map_, game, mesh, "levels.json", "base.json");
    }

    static MapContent* map_;
    static GameContent* game_;
};

MapContent* Placement::map_ = nullptr;
GameContent* Placement::game_ = nullptr;

TEST_F(Placement, EveryShippedLevelFitsTheMap) {
    EXPECT_EQ(Check(*game_), std::nullopt);
}

// A saved mesh that passes every check of its own but is of other geometry (a file written
// for another map under this one's name) must not stop the game blaming the levels: they are
// judged again on a mesh built afresh, and the bad file is replaced.
TEST_F(Placement, ASavedMeshAtOddsWithTheLevelsIsBuiltAgainNotBlamedOnThem) {
    fo::testing::TestDir dir;
    {
        // This first check runs with an empty cache directory and leaves a saved mesh behind,
        // which the rest of the test needs.
        fo::NavMesh mesh;
        mesh.SetCacheDirectory(dir.Path());
        ASSERT_EQ(CheckLevelPlacement(*map_, *game_, mesh, "levels.json", "base.json"),
                  std::nullopt);
    }
    std::filesystem::path saved;
    // One saved file is expected; the loop keeps the last entry it meets, and the name check below
    // fails if nothing was written.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        saved = entry.path();
    }
    ASSERT_TRUE(saved.filename().string().starts_with("navmesh-")) << saved;
    // The stem drops the extension and substr(8) drops the eight characters of "navmesh-"; what
    // remains is read as hexadecimal. A stem of navmesh-1f would give 31.
    const std::uint64_t hash = std::stoull(saved.stem().string().substr(8), nullptr, 16);
    // One plain slab stands in for the base. Written under the base map's own file name and hash,
    // it passes as that map's saved mesh although the levels cannot fit on it.
    const fo::RecastResult other =
        fo::BuildRecastMesh({{{0, -0.5f, 0}, {1, 0, 0, 0}, {10, 1, 10}}}, {}, 1);
    ASSERT_TRUE(other.mesh);
    ASSERT_EQ(fo::WriteNavMeshCache(saved, hash, *other.mesh, other.polygons), "");

    fo::LogCapture log;
    // A second mesh object has nothing in memory from the first check, so it has to go to the
    // directory and meet the planted file.
    fo::NavMesh mesh;
    mesh.SetCacheDirectory(dir.Path());
    EXPECT_EQ(CheckLevelPlacement(*map_, *game_, mesh, "levels.json", "base.json"), std::nullopt);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, "navmesh cache disagrees with the level"));
    // The mesh in use at the end must be the one built afresh; a passing result alone would not
    // show that.
    EXPECT_FALSE(mesh.LoadedFromCache());
}

TEST_F(Placement, TheMapReadsAsAMilitaryBase) {
    std::set<std::string> kinds;
    for (const MapEntry& entry : map_->entries) {
        kinds.insert(entry.kind);
    }
    // EXPECT rather than ASSERT, so one run reports every kind that is absent.
    for (const char* kind : {"ground", "building", "wall", "cover", "crate", "drum", "vehicle",
                             "fence", "tower", "road", "sandbags", "light"}) {
        EXPECT_TRUE(kinds.contains(kind)) << "no " << kind << " on the map";
    }
    EXPECT_GE(map_->entries.size(), 60u);
}

// One bad entry for one level. The what field becomes the test's name, so it must hold letters,
// digits or underscores; level counts from 1; expected is a fragment of the message, not the whole
// of it.
struct PlantedEntry {
    const char* what;
    int level;
    std::function<void(LevelContent&)> plant;
    const char* expected;
};

class PlantedEntries : public Placement, public ::testing::WithParamInterface<PlantedEntry> {};

TEST_P(PlantedEntries, AreRefusedNamingLevelAndEntry) {
    // The copy keeps the planted fault out of the shared content, which later rows start from.
    GameContent game = *game_;
    // Levels count from 1 and the vector from 0, so level 4 is levels[3].
    GetParam().plant(game.levels[static_cast<std::size_t>(GetParam().level - 1)]);
    const auto error = Check(game);
    // Must stop here when nothing was refused, because the next line dereferences the error.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    MapPlacement, PlantedEntries,
    ::testing::Values(
        PlantedEntry{"SoldierInHQ", 1,
                     [](LevelContent& l) {
                         l.soldiers[1].position = {0, 0, 0};
                     },
                     "levels.json: level 1: soldiers[1].position [0, 0, 0] lies inside HQ of "
                     "base.json"},
        PlantedEntry{"PatrolInBarracks", 2,
                     [](LevelContent& l) {
                         l.soldiers[0].patrol[1] = {-30, 0, 20};
                     },
                     "level 2: soldiers[0].patrol[1] [-30, 0, 20] lies inside Barracks"},
        PlantedEntry{"SpawnAgainstAWall", 3,
                     [](LevelContent& l) {
                         l.spawn.position = {0, 0, 69.8f};
                     },
                     "level 3: spawn.position [0, 0, 69.8] lies inside WallNorth"},
        PlantedEntry{"BarrelOutsideTheWalls", 4,
                     [](LevelContent& l) {
                         // The entry is appended, so the expected index barrels[3] holds only
                         // while level 4 ships with three barrels.
                         l.barrels.push_back({75, 0, 0});
                     },
                     "level 4: barrels[3] [75, 0, 0] cannot be reached from the level's spawn"},
        PlantedEntry{"SoldierOffTheGround", 4,
                     [](LevelContent& l) {
                         // Differs from the barrel row above: x 75 still has mesh under it but no
                         // route from the spawn, while x 90 has no mesh at all.
                         l.soldiers[0].position = {90, 0, 0};
                     },
                     "level 4: soldiers[0].position [90, 0, 0] is off the navigation mesh"},
        PlantedEntry{"PickupOnACrate", 5,
                     [](LevelContent& l) {
                         TaskObjectContent documents;
                         documents.type = "Documents";
                         documents.position = {55, 0, 55};
                         // Expected as Tasks[0], which relies on level 5 having no tasks of its
                         // own.
                         l.Tasks.push_back(documents);
                     },
                     "level 5: Tasks[0].position [55, 0, 55] lies inside Crate1"},
        PlantedEntry{"SoldierOnTheHQRoof", 6,
                     [](LevelContent& l) {
                         // The same x and z as the HQ row, but raised to 6.4: no longer inside the
                         // building, so it is the reachability check that has to refuse it.
                         l.soldiers[0].position = {0, 6.4f, 0};
                     },
                     "level 6: soldiers[0].position [0, 6.4, 0] cannot be reached from the level's "
                     "spawn"}),
    [](const auto& info) { return std::string(info.param.what); });

// The obstacle flag follows the collider flag, which keeps to the parser's rule that an obstacle
// needs a collider.
MapEntry Box(const char* name, glm::vec3 position, glm::vec3 size, float yaw = 0.0f,
             bool collider = true) {
    MapEntry entry;
    entry.name = name;
    entry.kind = "cover";
    entry.shape = "Cube";
    entry.position = position;
    entry.size = size;
    entry.yaw = yaw;
    entry.collider = collider;
    entry.navObstacle = collider;
    return entry;
}

TEST(SolidAt, AStandingBodyClearsWhatItStandsOnAndKeepsItsWidth) {
    MapContent map;
    // Centred at -0.5 with height 1, so its top face is at y 0, exactly where the tested bodies
    // stand.
    map.entries.push_back(Box("Ground", {0, -0.5f, 0}, {20, 1, 20}));
    // The quarter turn swaps the sides: the box covers x 4.75 to 5.25 and z -2 to 2. Without the
    // turn, z 1.9 would be far outside it.
    map.entries.push_back(Box("Turned", {5, 0.5f, 0}, {4, 1, 0.5f}, 90.0f));
    map.entries.push_back(Box("Road", {-5, 0.01f, 0}, {2, 0.02f, 10}, 0.0f, false));
    EXPECT_EQ(SolidAt(map, {0, 0, 0}), nullptr);     // on the ground, not in it
    EXPECT_EQ(SolidAt(map, {-5, 0, 0}), nullptr);    // a road has no collider
    ASSERT_NE(SolidAt(map, {5, 0, 1.9f}), nullptr);  // the turned wall runs along z
    EXPECT_EQ(SolidAt(map, {5, 0, 1.9f})->name, "Turned");
    // This point is 0.35 from the face at 5.25 and the next is 0.20 from it, so the body's half
    // width must lie between those two.
    EXPECT_EQ(SolidAt(map, {5.6f, 0, 0}), nullptr);   // beyond its half thickness and a body's
    EXPECT_NE(SolidAt(map, {5.45f, 0, 0}), nullptr);  // a body's width into it
}

// ---- the map file ---------------------------------------------------------------------------

struct MapFault {
    const char* what;
    // Edits the parsed JSON before it reaches ParseMapContent, so a row can plant wrong types and
    // unknown fields that a MapContent could not hold.
    std::function<void(json&)> plant;
    const char* expected;
};

class MapFaults : public ::testing::TestWithParam<MapFault> {};

TEST_P(MapFaults, AreRefusedNamingTheField) {
    json document = ReadJson(Content() / kBaseMapFile);
    GetParam().plant(document);
    MapContent out;
    // Gives the output something to lose: if the parser wrote entries before finding the fault,
    // the count checked at the end would differ from 1.
    out.entries.push_back(Box("Kept", {0, 0, 0}, {1, 1, 1}));
    const auto error = ParseMapContent(document, "base.json", out);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
    ASSERT_EQ(out.entries.size(), 1u) << "a refused map must not be half-used";
}

// Rows index entries up to 6, so the shipped map needs at least seven; indexing past the end of a
// JSON array would add null entries and change the fault.
INSTANTIATE_TEST_SUITE_P(
    MapContent, MapFaults,
    ::testing::Values(
        MapFault{"UnknownField", [](json& d) { d["entries"][1]["mass"] = 3; },
                 "base.json: entries[1].mass: unknown field"},
        MapFault{"MissingSize", [](json& d) { d["entries"][2].erase("size"); },
                 "entries[2].size: missing field"},
        MapFault{"FlatBox",
                 [](json& d) {
                     d["entries"][0]["size"] = {160, 0, 160};
                 },
                 "entries[0].size: every side must be positive"},
        MapFault{"Colour",
                 [](json& d) {
                     // Just the middle value is out of range, so the message must point at
                     // color[1] and not at the colour as a whole.
                     d["entries"][3]["color"] = {0.5, 2, 0.5};
                 },
                 "entries[3].color[1]: 2 out of range [0, 1]"},
        MapFault{"SameName", [](json& d) { d["entries"][4]["name"] = d["entries"][5]["name"]; },
                 "is used by an earlier entry"},
        MapFault{"ObstacleWithoutCollider",
                 [](json& d) {
                     // Both flags are set, so the row does not depend on what entry 6 ships with.
                     d["entries"][6]["collider"] = false;
                     d["entries"][6]["navObstacle"] = true;
                 },
                 "entries[6].navObstacle: only an entry with a collider can be an obstacle"},
        MapFault{"Empty", [](json& d) { d["entries"] = json::array(); },
                 "entries: 0 entries out of range [1, 4000]"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
