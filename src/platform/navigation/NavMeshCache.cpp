/*
 * Stores a Detour mesh as one binary file and reads it back under limits worked out from the boxes
 * and settings it should match. The file holds a FileHeader, then a 32-bit size and Detour's raw
 * data for each tile, then a 64-bit FNV-1a checksum of all that precedes it. NavMeshSourceHash
 * names the file and is stored inside it as well. Reading goes from checksum to header to source
 * hash, and then tile by tile through TileProblem before Detour receives a copy. Numbers are
 * written as they lie in memory, so a file suits only builds with the same struct layout and byte
 * order. Problems come back as text for the caller to log.
 */
#include "platform/navigation/NavMeshCache.h"

#include "platform/engine/RegularFile.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <system_error>

namespace fo {
namespace {

namespace fs = std::filesystem;

// Fingerprint of the pipeline that makes a mesh from the boxes: RecastBuild.cpp and the
// Recast and Detour libraries, hashed by CMake when it configures the build.
constexpr const char* kBuildId = FIELDOPS_NAVMESH_BUILD_ID;
// The reader accepts this number alone. kBuildId covers the mesh pipeline and not this layout, so
// a change to FileHeader or to how tiles are framed needs a new number here.
constexpr std::uint32_t kFileFormat = 1;
// Eight characters with no terminating zero, so it is compared with memcmp over its size and not
// as a string.
constexpr char kMagic[8] = {'F', 'O', 'N', 'A', 'V', 'M', 'S', 'H'};

// Copied to and from the file whole, so the order and types of its members are the file layout.
// Here tiles counts the tiles that follow, while params.maxTiles is the number of slots the mesh
// is set up with.
struct FileHeader {
    char magic[8];
    std::uint32_t format;
    std::int32_t detourVersion;
    std::uint64_t sourceHash;
    dtNavMeshParams params;
    std::int32_t polygons;
    std::int32_t tiles;
};
using Checksum = std::uint64_t;

// Whole steps keep float noise out of the hash: at 10000 steps, 1.00001 and 1.0 both give 10000,
// and -0.0 gives the same 0 as 0.0. The product is taken in double so that large coordinates keep
// their last steps.
std::int64_t Rounded(float value, float steps) {
    return std::llround(static_cast<double>(value) * steps);
}

std::uint64_t ChecksumOf(const unsigned char* data, std::size_t size) {
    Fnv1a checksum;
    checksum.Mix(data, size);
    return checksum.value();
}

// Adds the value's bytes as they lie in memory, so T must be a plain number without padding; here
// it is the 32-bit tile size or the 64-bit checksum.
template <typename T>
void Append(std::vector<unsigned char>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// Where a tile's arrays start, laid out as dtCreateNavMeshData lays them out.
struct TileLayout {
    std::int64_t verts = 0;
    std::int64_t polys = 0;
    std::int64_t detailVerts = 0;
    std::int64_t detailMeshes = 0;
    std::int64_t detailTris = 0;
    std::int64_t bvTree = 0;
    std::int64_t size = 0;
};

// Computes offsets from the header's counts alone, before anything confirms that the data is that
// long. TileProblem compares the resulting size with the real one, and only then are the offsets
// used for reading.
TileLayout LayoutOf(const dtMeshHeader& h) {
    auto bytes = [](std::size_t item, int count) {
        // Rounds each array up to a multiple of 4 bytes: 10 becomes 13 & ~3 = 12, and 12 stays 12.
        // The arithmetic is 64-bit because a count read from a file can be close to 2^31, and
        // times a 32-byte item that would overflow an int.
        return (static_cast<std::int64_t>(item) * count + 3) & ~std::int64_t{3};
    };
    TileLayout layout;
    layout.verts = bytes(sizeof(dtMeshHeader), 1);
    layout.polys = layout.verts + bytes(sizeof(float) * 3, h.vertCount);
    // The links lie between the polygons and the detail meshes. They get no offset of their own
    // because nothing here reads them: Detour fills them in when the tile is added.
    layout.detailMeshes =
        layout.polys + bytes(sizeof(dtPoly), h.polyCount) + bytes(sizeof(dtLink), h.maxLinkCount);
    layout.detailVerts = layout.detailMeshes + bytes(sizeof(dtPolyDetail), h.detailMeshCount);
    layout.detailTris = layout.detailVerts + bytes(sizeof(float) * 3, h.detailVertCount);
    // A detail triangle takes four bytes, three corner indices and one byte of edge flags.
    layout.bvTree = layout.detailTris + bytes(4, h.detailTriCount);
    layout.size = layout.bvTree + bytes(sizeof(dtBVNode), h.bvNodeCount) +
                  bytes(sizeof(dtOffMeshConnection), h.offMeshConCount);
    return layout;
}

template <typename T>
T ItemAt(const unsigned char* data, std::int64_t start, int index) {
    T item;
    // Tiles follow one another in the file at whatever offset the previous one ended, so an item
    // may be misaligned for T. Copying it out avoids reading through a misaligned pointer.
    std::memcpy(&item, data + start + static_cast<std::int64_t>(sizeof(T)) * index, sizeof item);
    return item;
}

// A polygon's corners and neighbours, and its detail triangles, stay inside the tile.
bool PolygonInside(const unsigned char* data, const dtMeshHeader& h, const TileLayout& layout,
                   int index) {
    const auto poly = ItemAt<dtPoly>(data, layout.polys, index);
    // An off-mesh polygon would index the tile's connections, and a tile here has none.
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
        poly.getType() != DT_POLYTYPE_GROUND) {
        return false;
    }
    for (int k = 0; k < poly.vertCount; ++k) {
        // Neighbour numbers inside the tile start at 1, with 0 for none, so the test below lets a
        // neighbour equal polyCount. Vertex indices start at 0 and must stay under vertCount.
        const bool internal = (poly.neis[k] & DT_EXT_LINK) == 0;
        // A link to the next tile names a side (0, 2, 4 or 6) and nothing else.
        const unsigned side = poly.neis[k] & ~unsigned{DT_EXT_LINK};
        if (poly.verts[k] >= h.vertCount || (internal && poly.neis[k] > h.polyCount) ||
            (!internal && side != 0 && side != 2 && side != 4 && side != 6)) {
            return false;
        }
    }
    const auto detail = ItemAt<dtPolyDetail>(data, layout.detailMeshes, index);
    // Summed in 64 bits, since a base of 4294967295 plus a count of 1 would wrap to 0 in 32 bits
    // and pass.
    if (static_cast<std::int64_t>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<std::int64_t>(detail.triBase) + detail.triCount > h.detailTriCount) {
        return false;
    }
    // Detour's nearest-point search walks the detail triangles' outline edges and reads a
    // null point when a polygon has none: each polygon must have a triangle on its outline.
    const int corners = poly.vertCount + detail.vertCount;
    bool outline = false;
    for (int t = 0; t < detail.triCount; ++t) {
        const unsigned char* tri =
            data + layout.detailTris + 4 * (static_cast<std::int64_t>(detail.triBase) + t);
        if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
            return false;
        }
        for (int edge = 0; edge < 3; ++edge) {
            outline =
                outline || (dtGetDetailTriEdgeFlags(tri[3], edge) & DT_DETAIL_EDGE_BOUNDARY) != 0;
        }
    }
    // Still false when the polygon has no detail triangles, so that case is refused as well.
    return outline;
}

bool Finite(float value) {
    return std::isfinite(value);
}

// Inside [low - slack, high + slack] on every axis, and finite (NaN fails every comparison).
bool Within(const float* point, const float* low, const float* high, float slack) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!(point[axis] >= low[axis] - slack && point[axis] <= high[axis] + slack)) {
            return false;
        }
    }
    return true;
}

bool VerticesWithin(const unsigned char* data, std::int64_t start, int count, const float* low,
                    const float* high, float slack) {
    // An empty list passes, as it must for a tile that has no detail vertices.
    for (int i = 0; i < count; ++i) {
        const auto vertex = ItemAt<std::array<float, 3>>(data, start, i);
        if (!Within(vertex.data(), low, high, slack)) {
            return false;
        }
    }
    return true;
}

// The tile's own numbers Detour computes with: its bounds inside the level's, its agent
// sizes and search-tree scale finite and positive.
bool HeaderInRange(const dtMeshHeader& h, const NavMeshCacheLimits& limits) {
    // A vec3 is three floats in a row, so the address of x serves as the array Within expects. The
    // last test ties the tree's scale to the level's cell size: with cells of 0.25 the factor must
    // be 4, and 4.01 is refused because 4.01 * 0.25 is off from 1 by 0.0025.
    const float* low = &limits.boundsMin.x;
    const float* high = &limits.boundsMax.x;
    return Within(h.bmin, low, high, 0.0f) && Within(h.bmax, low, high, 0.0f) &&
           h.bmin[0] <= h.bmax[0] && h.bmin[1] <= h.bmax[1] && h.bmin[2] <= h.bmax[2] &&
           Finite(h.walkableHeight) && Finite(h.walkableRadius) && Finite(h.walkableClimb) &&
           h.walkableHeight >= 0 && h.walkableRadius >= 0 && h.walkableClimb >= 0 &&
           Finite(h.bvQuantFactor) && h.bvQuantFactor > 0 &&
           std::abs(h.bvQuantFactor * limits.cellSize - 1.0f) < 1e-3f;
}

// Leaves hold a polygon; an inner node's escape index skips its subtree, which must end
// inside the tree. Node bounds are in the tile's quantised cells.
std::string SearchTreeProblem(const unsigned char* data, const dtMeshHeader& h,
                              const TileLayout& layout) {
    const float extent[3] = {h.bmax[0] - h.bmin[0], h.bmax[1] - h.bmin[1], h.bmax[2] - h.bmin[2]};
    // The longest side in cells, plus two for rounding. A tile 16 units wide with a factor of 4
    // allows bounds up to 66.
    const float cells = std::max({extent[0], extent[1], extent[2]}) * h.bvQuantFactor + 2.0f;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto node = ItemAt<dtBVNode>(data, layout.bvTree, i);
        // A leaf's index must name a polygon. For an inner node, subtracting the negative index
        // gives the node that follows its subtree: node 3 with -4 leads to 7, which is allowed
        // when the tree has exactly 7 nodes, since that is its end.
        if (node.i >= 0 ? node.i >= h.polyCount
                        : static_cast<std::int64_t>(i) - node.i > h.bvNodeCount) {
            return "a tile's search tree points outside it";
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (node.bmin[axis] > node.bmax[axis] || node.bmax[axis] > cells) {
                return "a tile's search tree has bounds outside the tile";
            }
        }
    }
    return {};
}

// Detour trusts every number inside a tile; a tile that passed the checksum but pointed past
// its own arrays, or held a NaN or a huge coordinate, would crash a query later, so all of
// that is checked here.
std::string TileProblem(const unsigned char* data, std::int64_t size,
                        const NavMeshCacheLimits& limits, const dtNavMeshParams& params) {
    // Comes first because the copy of the header below reads that many bytes.
    if (size < static_cast<std::int64_t>(sizeof(dtMeshHeader))) {
        return "a tile is shorter than its header";
    }
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return "a tile is not Detour data of this version";
    }
    // Detour writes the last link of the tile's link array when it adds the tile, whatever
    // the count: an empty array would put that write in front of it.
    if (h.vertCount < 3 || h.polyCount < 1 || h.maxLinkCount < 1 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount != 0 ||
        h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount ||
        h.polyCount > params.maxPolys || LayoutOf(h).size != size) {
        return "a tile's counts do not match its size";
    }
    if (!HeaderInRange(h, limits)) {
        return "a tile's bounds or agent sizes are out of range";
    }
    // The counts have been matched to the tile's exact size by now, so an index below its count
    // stays within data. The checks from here on read the arrays on the strength of that.
    const TileLayout layout = LayoutOf(h);
    // Recast puts a vertex up to a cell outside its tile's bounds; detail vertices sample the
    // height to a cell height.
    const float slack = 2.0f * std::max(limits.cellSize, limits.cellHeight) + 1e-3f;
    if (!VerticesWithin(data, layout.verts, h.vertCount, h.bmin, h.bmax, slack) ||
        !VerticesWithin(data, layout.detailVerts, h.detailVertCount, h.bmin, h.bmax, slack)) {
        return "a tile's vertices are not finite or lie outside it";
    }
    for (int i = 0; i < h.polyCount; ++i) {
        if (!PolygonInside(data, h, layout, i)) {
            return "a polygon points outside its tile";
        }
    }
    return SearchTreeProblem(data, h, layout);
}

// The mesh's own settings: where tile (0, 0) starts, how wide tiles are, how many of them.
bool ParamsInRange(const FileHeader& header, const NavMeshCacheLimits& limits) {
    const dtNavMeshParams& p = header.params;
    const float* low = &limits.boundsMin.x;
    const float* high = &limits.boundsMax.x;
    // The limits reach more than a tile past the level on both sides, so a tile from a matching
    // build is always narrower than this.
    const float span =
        std::max(limits.boundsMax.x - limits.boundsMin.x, limits.boundsMax.z - limits.boundsMin.z);
    return Within(p.orig, low, high, 0.0f) && Finite(p.tileWidth) && Finite(p.tileHeight) &&
           p.tileWidth > 0 && p.tileHeight > 0 && p.tileWidth <= span && p.tileHeight <= span &&
           p.maxTiles > 0 && p.maxPolys > 0 &&
           static_cast<std::uint64_t>(p.maxTiles) <= limits.maxTiles && p.maxPolys <= 1 << 22 &&
           header.tiles >= 0 && header.tiles <= p.maxTiles && header.polygons >= 0;
}

NavMeshCacheRead Problem(std::string problem) {
    NavMeshCacheRead read;
    read.problem = std::move(problem);
    return read;
}

NavMeshCacheRead LoadTiles(const std::string& bytes, const FileHeader& header,
                           const NavMeshCacheLimits& limits) {
    const dtNavMeshParams& params = header.params;
    if (!ParamsInRange(header, limits)) {
        return Problem("its mesh settings are out of range");
    }
    DtNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        return Problem("Detour refused its mesh settings");
    }
    // Tiles end where the checksum starts. The caller has made sure that the bytes hold a header
    // and a checksum, so at begins no later than end, and the subtractions below cannot wrap while
    // at stays within it.
    const std::size_t end = bytes.size() - sizeof(Checksum);
    std::size_t at = sizeof(FileHeader);
    for (int t = 0; t < header.tiles; ++t) {
        std::int32_t size = 0;
        if (end - at < sizeof size) {
            return Problem("it ends inside a tile");
        }
        std::memcpy(&size, bytes.data() + at, sizeof size);
        const auto* tile = reinterpret_cast<const unsigned char*>(bytes.data()) + at + sizeof size;
        at += sizeof size;
        // The sign is tested before the cast, which would turn a negative size into a huge one.
        if (size < 0 || end - at < static_cast<std::size_t>(size)) {
            return Problem("it ends inside a tile");
        }
        // Must run before addTile, which follows the tile's counts and indices to link it to its
        // neighbours.
        if (std::string problem = TileProblem(tile, size, limits, params); !problem.empty()) {
            return Problem(problem);
        }
        // The mesh will release this block with dtFree, so it has to come from dtAlloc. It is a
        // copy because Detour writes links into the tile and the bytes read from the file are
        // const.
        auto* data =
            static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
        if (!data) {
            return Problem("no memory for a tile");
        }
        std::memcpy(data, tile, static_cast<std::size_t>(size));
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes to the mesh only when addTile succeeds, so a refused block is
            // released here.
            dtFree(data);
            return Problem("Detour refused one of its tiles");
        }
        at += static_cast<std::size_t>(size);
    }
    // Catches a header that counts fewer tiles than the file holds; one that counts more has
    // already run into the end inside the loop.
    if (at != end) {
        return Problem("it has bytes after its last tile");
    }
    NavMeshCacheRead read;
    read.mesh = std::move(mesh);
    read.polygons = header.polygons;
    return read;
}

}  // namespace

// Combines each byte by XOR before multiplying, the FNV-1a order. The value carries over between
// calls, so several calls give the same result as one call over the joined bytes.
void Fnv1a::Mix(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        value_ = (value_ ^ bytes[i]) * 1099511628211ull;
    }
}

// Boxes are mixed in the order given, so the same boxes listed in another order count as another
// level and get their own file.
std::uint64_t NavMeshSourceHash(const std::vector<NavMeshBox>& boxes,
                                const NavMeshBuildSettings& settings) {
    Fnv1a hash;
    // A changed pipeline changes the hash and with it the file name, so meshes made by the earlier
    // pipeline are no longer looked up.
    hash.Mix(kBuildId, std::strlen(kBuildId));
    const std::uint32_t detourVersion = DT_NAVMESH_VERSION;
    hash.Mix(&detourVersion, sizeof detourVersion);
    // Gathered into an array so that no struct padding, whose bytes are unspecified, reaches the
    // hash. Settings go in bit for bit, unlike the boxes below, so the smallest change to one
    // gives another hash.
    const float fields[] = {settings.agentRadius,   settings.agentHeight, settings.agentMaxClimb,
                            settings.agentMaxSlope, settings.cellSize,    settings.cellHeight};
    hash.Mix(fields, sizeof fields);
    hash.Mix(&settings.tileCells, sizeof settings.tileCells);
    // Lengths count as equal to about 0.0001 and rotation parts to about 0.000001, which are finer
    // because a small turn moves the far end of a long box a good deal.
    constexpr float kLengthSteps = 1e4f;
    constexpr float kRotationSteps = 1e6f;
    for (const NavMeshBox& box : boxes) {
        // q and -q turn a box the same way.
        const glm::quat q = box.rotation.w < 0.0f ? -box.rotation : box.rotation;
        const std::int64_t values[] = {
            Rounded(box.position.x, kLengthSteps), Rounded(box.position.y, kLengthSteps),
            Rounded(box.position.z, kLengthSteps), Rounded(q.w, kRotationSteps),
            Rounded(q.x, kRotationSteps),          Rounded(q.y, kRotationSteps),
            Rounded(q.z, kRotationSteps),          Rounded(box.size.x, kLengthSteps),
            Rounded(box.size.y, kLengthSteps),     Rounded(box.size.z, kLengthSteps)};
        hash.Mix(values, sizeof values);
    }
    return hash.value();
}

fs::path NavMeshCacheFile(const fs::path& directory, std::uint64_t sourceHash) {
    // Padded with zeros to 16 hex digits, so a hash of 255 gives navmesh-00000000000000ff.bin.
    return directory / fmt::format("navmesh-{:016x}.bin", sourceHash);
}

// Works out from the geometry what a matching file may contain, so that nothing in the file sets
// its own limits. The bounds, tile count and byte count are generous estimates, while the hash and
// the cell size have to match.
NavMeshCacheLimits NavMeshCacheLimitsFor(const std::vector<NavMeshBox>& boxes,
                                         const NavMeshBuildSettings& settings) {
    NavMeshCacheLimits limits;
    limits.sourceHash = NavMeshSourceHash(boxes, settings);
    std::vector<float> vertices;
    std::vector<int> triangles;
    TriangulateBoxes(boxes, vertices, triangles);
    if (vertices.empty()) {
        return limits;  // nothing to build: no file can match
    }
    glm::vec3 low(vertices[0], vertices[1], vertices[2]);
    glm::vec3 high = low;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const glm::vec3 v(vertices[i], vertices[i + 1], vertices[i + 2]);
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // HeaderInRange holds every tile's search-tree scale to this size, so it must come out as it
    // did when the mesh was built.
    limits.cellSize = RecastCellSize(settings, std::max(high.x - low.x, high.z - low.z));
    limits.cellHeight = settings.cellHeight;
    // Tiles cover the level in whole tiles from its corner and see a border past their edges.
    const float tile = static_cast<float>(RecastTileCells(settings)) * limits.cellSize;
    // With 64 cells of 0.25 to a tile and a radius of 0.5, a tile is 16 wide and the reach is 16 +
    // 0.5 + 2 + 1 = 19.5.
    const float reach = tile + settings.agentRadius + 8.0f * limits.cellSize + 1.0f;
    const float rise = settings.agentHeight + settings.agentMaxClimb + 1.0f;
    limits.boundsMin = low - glm::vec3(reach, rise, reach);
    limits.boundsMax = high + glm::vec3(reach, rise, reach);
    // A level 40 units square with that reach spans 79, and 79 / 16 + 1 = 5.94 rounds up to 6
    // tiles each way, 36 in all.
    const double across = (limits.boundsMax.x - limits.boundsMin.x) / tile + 1.0;
    const double deep = (limits.boundsMax.z - limits.boundsMin.z) / tile + 1.0;
    const double tiles = std::ceil(across) * std::ceil(deep);
    // Capped while still a double, because converting one that is too large for the integer type
    // is undefined. The 36 tiles of the example allow 72.
    limits.maxTiles = 2 * static_cast<std::uint64_t>(std::min(tiles, 1e7));
    // A cell column yields a few polygons' worth of data at most, a tile its fixed parts.
    constexpr double kBytesPerCell = 64.0;
    constexpr double kBytesPerTile = 4096.0;
    const double cells = across * deep * std::pow(tile / limits.cellSize, 2.0);
    // In the example there are 380 * 380 = 144400 cells, so the limit is 9241600 + 147456 + 65536
    // = 9454592 bytes. However large the level, it stays at or below 1 GiB.
    limits.maxFileBytes = static_cast<std::uint64_t>(
        std::min(kBytesPerCell * cells + kBytesPerTile * tiles + 65536.0, 1024.0 * 1024 * 1024));
    return limits;
}

NavMeshCacheRead ReadNavMeshCache(const fs::path& file, const NavMeshCacheLimits& limits) {
    RegularFileRead read = ReadRegularFile(file, limits.maxFileBytes, LinkPolicy::Refuse);
    // An absent file is the ordinary first run, so it returns no mesh and no problem, and the
    // caller has nothing to warn about.
    if (read.missing) {
        return {};
    }
    if (!read.error.empty()) {
        return Problem(read.error);
    }
    const std::string& bytes = read.bytes;
    // The subtractions and copies below, and those in LoadTiles, rely on this minimum length.
    if (bytes.size() < sizeof(FileHeader) + sizeof(Checksum)) {
        return Problem("it is truncated");
    }
    Checksum stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
    // Covers everything except the last eight bytes, which hold the checksum itself.
    if (ChecksumOf(reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size() - sizeof stored) != stored) {
        return Problem("its checksum does not match (corrupt or truncated)");
    }
    FileHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFileFormat ||
        header.detourVersion != DT_NAVMESH_VERSION) {
        return Problem("it is not a navigation mesh file of this version");
    }
    // The name already carries the hash, but a file that was renamed or copied over another would
    // still get this far.
    if (header.sourceHash != limits.sourceHash) {
        return Problem("it was built from other geometry or settings");
    }
    return LoadTiles(bytes, header, limits);
}

std::string WriteNavMeshCache(const fs::path& file, std::uint64_t sourceHash, const dtNavMesh& mesh,
                              int polygons) {
    FileHeader header;
    std::memset(&header, 0, sizeof header);  // padding too: the checksum covers every byte
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFileFormat;
    header.detourVersion = DT_NAVMESH_VERSION;
    header.sourceHash = sourceHash;
    header.params = *mesh.getParams();
    header.polygons = polygons;
    header.tiles = 0;
    // Leaves zeroed room for the header, which is copied in after the loop because its tile count
    // is not known until then.
    std::vector<unsigned char> bytes(sizeof header);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Slots without a tile have no header or data and are skipped, so the file holds fewer
        // tiles than maxTiles when some are free.
        if (tile && tile->header && tile->data) {
            Append(bytes, static_cast<std::int32_t>(tile->dataSize));
            bytes.insert(bytes.end(), tile->data, tile->data + tile->dataSize);
            ++header.tiles;
        }
    }
    std::memcpy(bytes.data(), &header, sizeof header);
    // Has to follow the copy of the finished header, since the checksum covers the header too.
    Append(bytes, ChecksumOf(bytes.data(), bytes.size()));

    std::error_code ec;
    // True only when a directory was created, so one that already existed keeps the permissions it
    // has, while a new one is opened to its owner alone. The error code is not looked at here.
    if (fs::create_directories(file.parent_path(), ec)) {
        fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    return ReplaceFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace fo
