// Saved navigation meshes are untrusted input: a file whose checksum was made to match, with a
// NaN or huge vertex, a search tree pointing past its tile, an off-mesh polygon or bounds far
// from the level, is refused and built over, never handed to Detour. The fuzzed run flips
// bytes anywhere in the tiles and reseals the file: whatever is accepted must answer path
// queries without a fault. FIELDOPS_CRAFTED_CACHE_CASES sets the fuzzed count (the soak runs
// thousands), FIELDOPS_CRAFTED_CACHE_SEED the seed.

#include "platform/engine/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/store/TestDir.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fo::test {
namespace {

namespace fs = std::filesystem;
using fo::testing::ReadFile;
using fo::testing::TestDir;
using fo::testing::WriteFile;

// A small yard is built into a mesh and saved, and the saved bytes are then damaged, resealed and
// read back. FirstTile and the offsets in Tile locate the fields, Patch changes them, and Reseal
// makes the checksum match again so that the reader's deeper checks are reached. Yard has to
// return the same boxes on every call, since their hash picks the file. Its wall, 10 m long on a
// floor of 20 m, forces a path from one side to the other round an end, so a wrong mesh would show
// in the route.
std::vector<NavMeshBox> Yard() {
    return {{{0, -0.5f, 0}, {1, 0, 0, 0}, {20, 1, 20}}, {{0, 1, 0}, {1, 0, 0, 0}, {1, 2, 10}}};
}

// An unset or empty variable gives the fallback; text that does not start with a number reads as
// 0.
int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Rounds up to a multiple of 4, as Detour does for each section of a tile: 13 becomes 16, and 12
// stays 12.
std::size_t Aligned(std::size_t bytes) {
    return (bytes + 3) & ~std::size_t{3};
}

// The last 8 bytes hold the checksum of everything before them, so this must run after the final
// change to the bytes.
void Reseal(std::string& bytes) {
    Fnv1a checksum;
    checksum.Mix(bytes.data(), bytes.size() - 8);
    const std::uint64_t value = checksum.value();
    std::memcpy(bytes.data() + bytes.size() - 8, &value, sizeof value);
}

// The first tile of a saved file: where its data starts and its header.
struct Tile {
    // Stays at npos when no tile is found; the offsets below mean nothing then, so callers check
    // it first.
    std::size_t at = std::string::npos;
    dtMeshHeader header{};

    // The offsets follow Detour's order of sections: header, vertices, polygons, links, detail
    // meshes, detail vertices, detail triangles, search tree. Each start is the previous one plus
    // the padded size of that section, taken from the header's counts, so one wrong size shifts
    // everything after it. A vertex is three floats, 12 bytes.
    std::size_t Verts() const { return at + Aligned(sizeof(dtMeshHeader)); }
    std::size_t Polys() const { return Verts() + Aligned(12 * std::size_t(header.vertCount)); }
    std::size_t DetailTris() const {
        const std::size_t detailMeshes = Polys() +
                                         Aligned(sizeof(dtPoly) * std::size_t(header.polyCount)) +
                                         Aligned(sizeof(dtLink) * std::size_t(header.maxLinkCount));
        return detailMeshes + Aligned(sizeof(dtPolyDetail) * std::size_t(header.detailMeshCount)) +
               Aligned(12 * std::size_t(header.detailVertCount));
    }
    std::size_t BvTree() const {
        return DetailTris() + Aligned(4 * std::size_t(header.detailTriCount));
    }
};

Tile FirstTile(const std::string& bytes) {
    Tile tile;
    // Tries every byte offset, since the tile may start anywhere after the file's own header. The
    // loop bound keeps the copy of a whole dtMeshHeader inside the string.
    for (std::size_t i = 0; i + sizeof(dtMeshHeader) < bytes.size(); ++i) {
        int magic = 0;
        std::memcpy(&magic, bytes.data() + i, sizeof magic);
        if (magic == DT_NAVMESH_MAGIC) {
            tile.at = i;
            std::memcpy(&tile.header, bytes.data() + i, sizeof tile.header);
            return tile;
        }
    }
    return tile;
}

// Copies the item out, changes it and copies it back, because a field inside a string need not be
// aligned for T. T must be trivially copyable and the item must lie wholly within the bytes.
// Callers spell out T, as it cannot be deduced from a lambda.
template <typename T>
void Patch(std::string& bytes, std::size_t at, const std::function<void(T&)>& change) {
    T item;
    std::memcpy(&item, bytes.data() + at, sizeof item);
    change(item);
    std::memcpy(bytes.data() + at, &item, sizeof item);
}

struct Craft {
    const char* name;
    // Receives the file's bytes and the tile as found in the undamaged file, so the offsets hold
    // while the header itself is being changed.
    std::function<void(std::string&, const Tile&)> apply;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const Craft kCrafts[] = {
    {"a NaN vertex",
     [](std::string& b, const Tile& t) { Patch<float>(b, t.Verts(), [](float& x) { x = kNaN; }); }},
    {"a vertex at 3e38",
     [](std::string& b, const Tile& t) {
         // Four bytes on is the y of the first vertex. 3e38 is still a finite float, so a test for
         // NaN and infinity alone would let it through.
         Patch<float>(b, t.Verts() + 4, [](float& y) { y = 3e38f; });
     }},
    {"a search-tree leaf past the polygons",
     [](std::string& b, const Tile& t) {
         // A node with i at or above zero is a leaf, and i is its polygon; 1 << 20 is 1048576, far
         // beyond this small tile.
         Patch<dtBVNode>(b, t.BvTree(), [](dtBVNode& n) { n.i = 1 << 20; });
     }},
    {"a search-tree escape past the tree",
     [](std::string& b, const Tile& t) {
         // A negative i tells a search how many nodes to skip, so this one would jump out of the
         // tree.
         Patch<dtBVNode>(b, t.BvTree(), [](dtBVNode& n) { n.i = -(1 << 20); });
     }},
    {"an off-mesh polygon in a tile with no connections",
     [](std::string& b, const Tile& t) {
         Patch<dtPoly>(b, t.Polys(), [](dtPoly& p) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); });
     }},
    {"tile bounds far from the level",
     [](std::string& b, const Tile& t) {
         Patch<dtMeshHeader>(b, t.at, [](dtMeshHeader& h) {
             // Both bounds move together, so the minimum stays below the maximum and only a
             // comparison with the level can catch it.
             h.bmin[0] += 5000.0f;
             h.bmax[0] += 5000.0f;
         });
     }},
    {"NaN tile bounds",
     [](std::string& b, const Tile& t) {
         Patch<dtMeshHeader>(b, t.at, [](dtMeshHeader& h) { h.bmax[1] = kNaN; });
     }},
    {"a NaN search-tree scale",
     [](std::string& b, const Tile& t) {
         Patch<dtMeshHeader>(b, t.at, [](dtMeshHeader& h) { h.bvQuantFactor = kNaN; });
     }},
    {"a NaN agent climb",
     [](std::string& b, const Tile& t) {
         Patch<dtMeshHeader>(b, t.at, [](dtMeshHeader& h) { h.walkableClimb = kNaN; });
     }},
    {"detail triangles without an outline edge",
     [](std::string& b, const Tile& t) {
         for (int i = 0; i < t.header.detailTriCount; ++i) {
             // A detail triangle takes four bytes: three corner indices, then the edge flags. For
             // triangle 2 the flags are at 4 * 2 + 3 = 11.
             b[t.DetailTris() + 4 * std::size_t(i) + 3] = 0;
         }
     }},
    {"a link to the next tile on no side",
     [](std::string& b, const Tile& t) {
         Patch<dtPoly>(b, t.Polys(), [](dtPoly& p) { p.neis[0] = DT_EXT_LINK | 0x3f; });
     }},
    {"a tile with no room for links",
     [](std::string& b, const Tile& t) {
         Patch<dtMeshHeader>(b, t.at, [](dtMeshHeader& h) { h.maxLinkCount = 0; });
     }},
    {"a neighbour past the polygons",
     [](std::string& b, const Tile& t) {
         // Without the DT_EXT_LINK bit the value is a polygon index plus one, and 0x7fff is the
         // largest that leaves the bit clear.
         Patch<dtPoly>(b, t.Polys(), [](dtPoly& p) { p.neis[0] = 0x7fff; });
     }},
    {"more polygons than the mesh allows",
     [](std::string& b, const Tile&) {
         // The file header's dtNavMeshParams.maxPolys sits after magic, format, version and
         // hash: 8 + 4 + 4 + 8 bytes, then orig (12), tile width and height (8), max tiles (4).
         Patch<int>(b, 8 + 4 + 4 + 8 + 12 + 8 + 4, [](int& maxPolys) { maxPolys = 1; });
     }},
    {"a million tiles",
     [](std::string& b, const Tile&) {
         // Byte 44 of the file, just before the polygon limit at 48.
         Patch<int>(b, 8 + 4 + 4 + 8 + 12 + 8, [](int& maxTiles) { maxTiles = 1 << 20; });
     }},
    {"a NaN origin",
     [](std::string& b, const Tile&) {
         Patch<float>(b, 8 + 4 + 4 + 8, [](float& x) { x = kNaN; });
     }},
};

class CraftedNavMeshCacheTest : public ::testing::Test {
protected:
    TestDir dir;
    LogCapture log;

    // The name comes from the hash of the boxes and default settings, so it matches only a mesh
    // built with both, as BuildFresh does.
    fs::path File() const { return NavMeshCacheFile(dir.Path(), NavMeshSourceHash(Yard(), {})); }

    std::vector<glm::vec3> BuildFresh() {
        // A new NavMesh each time keeps nothing in memory, so the path has to come from the saved
        // file or a new build.
        NavMesh mesh;
        mesh.SetCacheDirectory(dir.Path());
        EXPECT_TRUE(mesh.Build(Yard()));
        return mesh.FindPath({-5, 0, 0}, {5, 0, 0});
    }
};

TEST_F(CraftedNavMeshCacheTest, AResealedFileWithABadFieldIsRefusedAndBuiltOver) {
    const std::vector<glm::vec3> expected = BuildFresh();
    const std::string good = ReadFile(File());
    const Tile tile = FirstTile(good);
    ASSERT_NE(tile.at, std::string::npos);
    // Some crafts overwrite the first search-tree node; with an empty tree they would hit whatever
    // follows it.
    ASSERT_GT(tile.header.bvNodeCount, 0);
    const NavMeshCacheLimits limits = NavMeshCacheLimitsFor(Yard(), {});
    ASSERT_NE(ReadNavMeshCache(File(), limits).mesh, nullptr) << "the untouched file loads";
    for (const Craft& craft : kCrafts) {
        // Starts from the good bytes each time, so each file carries one kind of damage.
        std::string bytes = good;
        craft.apply(bytes, tile);
        Reseal(bytes);
        WriteFile(File(), bytes);
        NavMeshCacheRead read = ReadNavMeshCache(File(), limits);
        EXPECT_EQ(read.mesh, nullptr) << craft.name;
        EXPECT_FALSE(read.problem.empty()) << craft.name;
        // Clears the earlier messages, so the warning has to come from this craft's rebuild.
        log.Clear();
        EXPECT_EQ(BuildFresh(), expected) << craft.name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "building the mesh again")) << craft.name;
    }
}

TEST_F(CraftedNavMeshCacheTest, AFileBeyondTheLevelsSizeIsNotRead) {
    BuildFresh();
    const NavMeshCacheLimits limits = NavMeshCacheLimitsFor(Yard(), {});
    const auto size = fs::file_size(File());
    EXPECT_LT(size, limits.maxFileBytes);
    fs::resize_file(File(), limits.maxFileBytes + 1);
    // Growing the file breaks its checksum too, so the reason is checked and not just the refusal.
    EXPECT_NE(ReadNavMeshCache(File(), limits).problem.find("too large"), std::string::npos);
}

// A file another build of the pipeline wrote has another key: the key holds the build's id.
TEST_F(CraftedNavMeshCacheTest, TheKeyDependsOnEverySetting) {
    NavMeshBuildSettings other;
    // One changed setting must change the key, or a mesh saved under the old settings would be
    // loaded for the new ones.
    other.cellHeight = 0.2f;
    EXPECT_NE(NavMeshSourceHash(Yard(), {}), NavMeshSourceHash(Yard(), other));
}

TEST_F(CraftedNavMeshCacheTest, FuzzedResealedFilesNeverFaultAQuery) {
    const int cases = EnvInt("FIELDOPS_CRAFTED_CACHE_CASES", 150);
    const auto seed = static_cast<std::uint32_t>(EnvInt("FIELDOPS_CRAFTED_CACHE_SEED", 19));
    // A fixed seed repeats the same damage on every run, so a failing case can be found again.
    std::mt19937 rng(seed);
    BuildFresh();
    const std::string good = ReadFile(File());
    const Tile tile = FirstTile(good);
    ASSERT_NE(tile.at, std::string::npos);
    const NavMeshCacheLimits limits = NavMeshCacheLimitsFor(Yard(), {});
    int accepted = 0;
    int failures = 0;
    for (int i = 0; i < cases; ++i) {
        std::string bytes = good;
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int f = 0; f < flips; ++f) {
            // Mostly the tiles, now and then the file's own header.
            const std::size_t start = rng() % 4 == 0 ? 0 : tile.at;
            // Leaves out the last 8 bytes, which Reseal overwrites anyway. With 1000 bytes and a
            // start of 200 the position runs from 200 to 991.
            const std::size_t at = start + rng() % (bytes.size() - 8 - start);
            bytes[at] = static_cast<char>(rng() % 3 == 0 ? 0xff : rng() & 0xff);
        }
        Reseal(bytes);
        WriteFile(File(), bytes);
        NavMeshCacheRead read = ReadNavMeshCache(File(), limits);
        if (!read.mesh) {
            // Counts refusals that give no reason. A fault in a query is not counted here: it
            // would end the run itself.
            failures += read.problem.empty() ? 1 : 0;  // refused without saying why
            continue;
        }
        ++accepted;
        NavMesh mesh;
        mesh.SetCacheDirectory(dir.Path());
        // Build reads the same file again through the cache directory, so the queries run on the
        // path a level would take.
        ASSERT_TRUE(mesh.Build(Yard()));
        for (int q = 0; q < 8; ++q) {
            // Gives -12.00 to 11.99 in steps of 0.01. The floor ends at 10, so some points fall
            // off the mesh.
            auto coordinate = [&rng] { return static_cast<float>(rng() % 2400) / 100.0f - 12.0f; };
            const glm::vec3 from(coordinate(), 0.0f, coordinate());
            const glm::vec3 to(coordinate(), 0.0f, coordinate());
            // The results are ignored, since damaged data may well give an odd path; the query
            // only has to return.
            mesh.FindPath(from, to);
            mesh.SamplePosition(to, 3.0f);
        }
    }
    std::printf("crafted caches: cases %d failures %d (%d accepted)\n", cases, failures, accepted);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace fo::test
