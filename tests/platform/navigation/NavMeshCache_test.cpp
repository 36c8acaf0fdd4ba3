// Saved navigation meshes: a second build of the same boxes and settings reads the file the
// first saved and paths the same; another box or setting is another file; a file that is
// corrupt, cut short, from other geometry or whose tiles point outside themselves is logged
// and built over, never used.

#include "platform/navigation/NavMeshCache.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/store/TestDir.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fo::test {
namespace {

namespace fs = std::filesystem;
using fo::testing::ReadFile;
using fo::testing::TestDir;
using fo::testing::WriteFile;

constexpr const char* kLoaded = "(loaded from";

// A yard split by a wall, as NavigationFixture's, without an engine.
std::vector<NavMeshBox> Yard() {
    return {{{0, -0.5f, 0}, {1, 0, 0, 0}, {20, 1, 20}}, {{0, 1, 0}, {1, 0, 0, 0}, {1, 2, 10}}};
}

const glm::vec3 kFrom(-5, 0, 0);
const glm::vec3 kTo(5, 0, 0);

class NavMeshCacheTest : public ::testing::Test {
protected:
    TestDir dir;
    LogCapture log;

    // A build by a mesh that has seen nothing before, as a new run's would be.
    std::vector<glm::vec3> BuildFresh(const std::vector<NavMeshBox>& boxes,
                                      const NavMeshBuildSettings& settings = {}) {
        NavMesh mesh;
        mesh.SetSettings(settings);
        mesh.SetCacheDirectory(dir.Path());
        EXPECT_TRUE(mesh.Build(boxes));
        return mesh.FindPath(kFrom, kTo);
    }
    fs::path FileOf(const std::vector<NavMeshBox>& boxes,
                    const NavMeshBuildSettings& settings = {}) const {
        return NavMeshCacheFile(dir.Path(), NavMeshSourceHash(boxes, settings));
    }
};

TEST_F(NavMeshCacheTest, TheSameSourceIsReadBackAndPathsTheSame) {
    const std::vector<glm::vec3> built = BuildFresh(Yard());
    ASSERT_TRUE(fs::exists(FileOf(Yard())));
    EXPECT_FALSE(log.Contains(kLoaded));
    const std::vector<glm::vec3> loaded = BuildFresh(Yard());
    EXPECT_TRUE(log.Contains(LogLevel::Info, kLoaded));
    ASSERT_GE(built.size(), 3u);  // round the wall
    ASSERT_EQ(loaded.size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(loaded[i], built[i]) << "corner " << i;
    }
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "navmesh cache"));
}

struct SourceChange {
    const char* name;
    std::function<void(std::vector<NavMeshBox>&, NavMeshBuildSettings&)> change;
};

TEST_F(NavMeshCacheTest, AnotherBoxOrSettingIsBuiltAfresh) {
    const SourceChange changes[] = {
        {"a moved wall", [](auto& boxes, auto&) { boxes[1].position.x += 0.01f; }},
        {"a taller wall", [](auto& boxes, auto&) { boxes[1].size.y += 0.5f; }},
        {"a turned wall",
         [](auto& boxes, auto&) {
             boxes[1].rotation = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
         }},
        {"one more box",
         [](auto& boxes, auto&) {
             boxes.push_back({{6, 0.5f, 6}, {}, {1, 1, 1}});
         }},
        {"a wider agent", [](auto&, auto& settings) { settings.agentRadius = 0.6f; }},
        {"another cell", [](auto&, auto& settings) { settings.cellSize = 0.2f; }},
        {"another tile", [](auto&, auto& settings) { settings.tileCells = 32; }},
    };
    BuildFresh(Yard());
    for (const SourceChange& c : changes) {
        std::vector<NavMeshBox> boxes = Yard();
        NavMeshBuildSettings settings;
        c.change(boxes, settings);
        log.Clear();
        BuildFresh(boxes, settings);
        EXPECT_FALSE(log.Contains(kLoaded)) << c.name;
        EXPECT_NE(FileOf(boxes, settings), FileOf(Yard())) << c.name;
        EXPECT_TRUE(fs::exists(FileOf(boxes, settings))) << c.name;
    }
}

TEST(NavMeshSourceHashTest, TheSameLevelLaidOutThroughAnotherPathHasTheSameKey) {
    // A yaw of 90 degrees as the map writes it and as a transform may work it out: the last
    // bits differ, the box does not.
    std::vector<NavMeshBox> viaMap = Yard();
    viaMap[1].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    std::vector<NavMeshBox> viaScene = viaMap;
    viaScene[1].rotation.w = std::nextafter(viaScene[1].rotation.w, 1.0f);
    viaScene[1].rotation.y = std::nextafter(viaScene[1].rotation.y, 0.0f);
    std::vector<NavMeshBox> flipped = viaMap;
    flipped[1].rotation = -flipped[1].rotation;
    EXPECT_EQ(NavMeshSourceHash(viaScene, {}), NavMeshSourceHash(viaMap, {}));
    EXPECT_EQ(NavMeshSourceHash(flipped, {}), NavMeshSourceHash(viaMap, {}));
}

// Where the first tile's data starts in a saved file, and its polygons within it.
std::size_t FirstTileAt(const std::string& bytes) {
    const std::size_t at = bytes.size() - 8;  // the checksum closes the file
    for (std::size_t i = 0; i + 4 < at; ++i) {
        int magic = 0;
        std::memcpy(&magic, bytes.data() + i, sizeof magic);
        if (magic == DT_NAVMESH_MAGIC) {
            return i;
        }
    }
    return std::string::npos;
}

// Rewrites the closing checksum, as a file whose damage a checksum cannot tell would read.
void Reseal(std::string& bytes) {
    Fnv1a checksum;
    checksum.Mix(bytes.data(), bytes.size() - 8);
    const std::uint64_t value = checksum.value();
    std::memcpy(bytes.data() + bytes.size() - 8, &value, sizeof value);
}

struct Damage {
    const char* name;
    std::function<void(std::string&, const fs::path& otherFile)> apply;
    const char* problem;
};

TEST_F(NavMeshCacheTest, ADamagedFileIsLoggedAndBuiltOver) {
    std::vector<NavMeshBox> other = Yard();
    other[1].position.z = 3.0f;
    const Damage damages[] = {
        {"a flipped byte", [](std::string& b, const fs::path&) { b[b.size() / 2] ^= 0x5a; },
         "checksum does not match"},
        {"cut short", [](std::string& b, const fs::path&) { b.resize(b.size() * 2 / 3); },
         "checksum does not match"},
        {"cut to nothing", [](std::string& b, const fs::path&) { b.resize(10); }, "truncated"},
        {"another level's file",
         [](std::string& b, const fs::path& otherFile) { b = ReadFile(otherFile); },
         "other geometry or settings"},
        {"a tile whose counts lie",
         [](std::string& b, const fs::path&) {
             const std::size_t tile = FirstTileAt(b);
             ASSERT_NE(tile, std::string::npos);
             dtMeshHeader header;
             std::memcpy(&header, b.data() + tile, sizeof header);
             header.vertCount += 1000;
             std::memcpy(b.data() + tile, &header, sizeof header);
             Reseal(b);
         },
         "counts do not match"},
        {"a polygon with a corner past the vertices",
         [](std::string& b, const fs::path&) {
             const std::size_t tile = FirstTileAt(b);
             ASSERT_NE(tile, std::string::npos);
             dtMeshHeader header;
             std::memcpy(&header, b.data() + tile, sizeof header);
             const std::size_t polys =
                 tile + ((sizeof(dtMeshHeader) + 3) & ~std::size_t{3}) +
                 ((12 * static_cast<std::size_t>(header.vertCount) + 3) & ~std::size_t{3});
             dtPoly poly;
             std::memcpy(&poly, b.data() + polys, sizeof poly);
             poly.verts[0] = 0xfff0;
             std::memcpy(b.data() + polys, &poly, sizeof poly);
             Reseal(b);
         },
         "points outside its tile"},
    };
    BuildFresh(other);
    const std::vector<glm::vec3> expected = BuildFresh(Yard());
    const std::string good = ReadFile(FileOf(Yard()));
    for (const Damage& d : damages) {
        std::string bytes = good;
        d.apply(bytes, FileOf(other));
        WriteFile(FileOf(Yard()), bytes);
        log.Clear();
        EXPECT_EQ(BuildFresh(Yard()), expected) << d.name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, d.problem)) << d.name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "building the mesh again")) << d.name;
        EXPECT_FALSE(log.Contains(kLoaded)) << d.name;
        // Built over: the next run reads it again.
        log.Clear();
        BuildFresh(Yard());
        EXPECT_TRUE(log.Contains(LogLevel::Info, kLoaded)) << d.name;
    }
}

TEST_F(NavMeshCacheTest, AFailedSaveIsLoggedAndTheMeshStillUsed) {
    // A directory that cannot hold the file: the mesh is still built and used.
    WriteFile(dir / "blocked", "not a directory");
    NavMesh mesh;
    mesh.SetCacheDirectory(dir / "blocked");
    EXPECT_TRUE(mesh.Build(Yard()));
    EXPECT_FALSE(mesh.FindPath(kFrom, kTo).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "navmesh cache not saved"));
    // A save that went through leaves only the finished file.
    BuildFresh(Yard());
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
    }
}

}  // namespace
}  // namespace fo::test
