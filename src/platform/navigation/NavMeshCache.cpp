/*
 * Saves a built Detour mesh to a file, reads it back, and computes the hash that ties the file to
 * its boxes and settings. The file holds a fixed header, then a 32-bit size and the raw bytes for
 * each tile, then a checksum of all that comes before it. Reading checks from the outside in:
 * length, checksum, header, source hash, and then a tile's counts and indices before Detour
 * receives it. A refusal travels back as text through Problem, with no mesh. Numbers and structs
 * are stored as they lie in memory, so the file follows the byte order and struct layout of the
 * build that wrote it.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fo {
namespace {

namespace fs = std::filesystem;

// Changes with anything in RecastBuild.cpp that makes another mesh from the same boxes (a
// Recast parameter, a step of the pipeline): files of an older build are then never read.
constexpr std::uint32_t kBuildVersion = 2;
// Stands for the layout of the file itself, the header and the way tiles are framed. It must
// change when that layout does, so that ReadNavMeshCache refuses older files.
constexpr std::uint32_t kFileFormat = 1;
constexpr char kMagic[8] = {'F', 'O', 'N', 'A', 'V', 'M', 'S', 'H'};

// Copied to and from the file as raw bytes, so the order, size and padding of these fields are
// part of the file format.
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

// Turns a float into a whole number of steps, so that small noise does not change the hash: at
// 10000 steps per unit, 1.00004 and 1.0 both give 10000.
std::int64_t Rounded(float value, float steps) {
    return std::llround(static_cast<double>(value) * steps);
}

std::uint64_t ChecksumOf(const unsigned char* data, std::size_t size) {
    Fnv1a checksum;
    checksum.Mix(data, size);
    return checksum.value();
}

// Copies the object's memory as it is, so T must be trivially copyable, without pointers or
// padding that would differ between runs.
template <typename T>
void Append(std::vector<unsigned char>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// Where a tile's arrays start, laid out as dtCreateNavMeshData lays them out.
struct TileLayout {
    // Byte offsets from the tile's first byte. They are 64-bit because the counts come from a
    // file, and a large count times an item size would overflow an int.
    std::int64_t polys = 0;
    std::int64_t detailMeshes = 0;
    std::int64_t detailTris = 0;
    std::int64_t bvTree = 0;
    std::int64_t size = 0;
};

TileLayout LayoutOf(const dtMeshHeader& h) {
    auto bytes = [](std::size_t item, int count) {
        // Rounds a block up to a multiple of 4 as Detour does: 10 bytes take 12, and 12 stay 12.
        return (static_cast<std::int64_t>(item) * count + 3) & ~std::int64_t{3};
    };
    TileLayout layout;
    layout.polys = bytes(sizeof(dtMeshHeader), 1) + bytes(sizeof(float) * 3, h.vertCount);
    layout.detailMeshes =
        layout.polys + bytes(sizeof(dtPoly), h.polyCount) + bytes(sizeof(dtLink), h.maxLinkCount);
    layout.detailTris = layout.detailMeshes + bytes(sizeof(dtPolyDetail), h.detailMeshCount) +
                        bytes(sizeof(float) * 3, h.detailVertCount);
    layout.bvTree = layout.detailTris + bytes(4, h.detailTriCount);
    layout.size = layout.bvTree + bytes(sizeof(dtBVNode), h.bvNodeCount) +
                  bytes(sizeof(dtOffMeshConnection), h.offMeshConCount);
    return layout;
}

template <typename T>
T ItemAt(const unsigned char* data, std::int64_t start, int index) {
    T item;
    // Copied out rather than cast, because the tile lies at an arbitrary place in a byte buffer
    // and may not be aligned for T.
    std::memcpy(&item, data + start + static_cast<std::int64_t>(sizeof(T)) * index, sizeof item);
    return item;
}

// A polygon's corners and neighbours, and its detail triangles, stay inside the tile.
bool PolygonInside(const unsigned char* data, const dtMeshHeader& h, const TileLayout& layout,
                   int index) {
    const auto poly = ItemAt<dtPoly>(data, layout.polys, index);
    // More corners than DT_VERTS_PER_POLYGON would run past the fixed arrays `verts` and `neis` in
    // the loop below. Detour's two-corner polygons belong to off-mesh connections, which
    // TileProblem refuses.
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) {
        return false;
    }
    for (int k = 0; k < poly.vertCount; ++k) {
        const bool internal = (poly.neis[k] & DT_EXT_LINK) == 0;
        // Neighbours count from 1, with 0 for an open edge, so a value equal to polyCount is still
        // valid and means the last polygon. With DT_EXT_LINK set the value describes a tile border
        // and is not an index.
        if (poly.verts[k] >= h.vertCount || (internal && poly.neis[k] > h.polyCount)) {
            return false;
        }
    }
    const auto detail = ItemAt<dtPolyDetail>(data, layout.detailMeshes, index);
    // Widened before adding, since a base near the 32-bit limit would wrap round to a small sum
    // and pass.
    if (static_cast<std::int64_t>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<std::int64_t>(detail.triBase) + detail.triCount > h.detailTriCount) {
        return false;
    }
    // A detail triangle's index means a corner of the polygon below vertCount and an extra detail
    // vertex from there on. With 5 corners and 2 extra vertices, 0 to 6 are valid. The fourth byte
    // of a triangle holds edge flags, so it is not compared.
    const int corners = poly.vertCount + detail.vertCount;
    for (int t = 0; t < detail.triCount; ++t) {
        const unsigned char* tri =
            data + layout.detailTris + 4 * (static_cast<std::int64_t>(detail.triBase) + t);
        if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners) {
            return false;
        }
    }
    return true;
}

// Detour trusts the indices inside a tile; a tile that passed the checksum but pointed past
// its own arrays would be read out of bounds later, in a query, so that is checked here.
std::string TileProblem(const unsigned char* data, std::int64_t size) {
    if (size < static_cast<std::int64_t>(sizeof(dtMeshHeader))) {
        return "a tile is shorter than its header";
    }
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return "a tile is not Detour data of this version";
    }
    // The sign tests stand before LayoutOf so that it gets no negative counts. The size must match
    // exactly, which puts the arrays at the offsets used below inside the tile. Without off-mesh
    // connections, offMeshBase is simply the polygon count.
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount != 0 ||
        h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount ||
        LayoutOf(h).size != size) {
        return "a tile's counts do not match its size";
    }
    const TileLayout layout = LayoutOf(h);
    for (int i = 0; i < h.polyCount; ++i) {
        if (!PolygonInside(data, h, layout, i)) {
            return "a polygon points outside its tile";
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        if (ItemAt<dtBVNode>(data, layout.bvTree, i).i >= h.polyCount) {
            return "a tile's search tree points outside it";  // leaves hold polygon indices
        }
    }
    return {};
}

// Text with a null mesh means that a file was found but refused; a result with neither means that
// there was no file.
NavMeshCacheRead Problem(std::string problem) {
    NavMeshCacheRead read;
    read.problem = std::move(problem);
    return read;
}

NavMeshCacheRead LoadTiles(const std::vector<unsigned char>& bytes, const FileHeader& header) {
    const dtNavMeshParams& params = header.params;
    // Checked before init, which allocates its tile slots from maxTiles; more tiles than slots
    // could not be added.
    if (params.maxTiles <= 0 || params.maxPolys <= 0 || header.tiles < 0 ||
        header.tiles > params.maxTiles || header.polygons < 0) {
        return Problem("its mesh settings are out of range");
    }
    DtNavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        return Problem("Detour refused its mesh settings");
    }
    // `at` walks from the end of the header to `end`, where the checksum starts. It stays at or
    // below `end`, so `end - at` cannot wrap below zero, and comparing with what is left avoids an
    // overflowing sum. The caller has already made sure that the file holds both a header and a
    // checksum.
    const std::size_t end = bytes.size() - sizeof(Checksum);
    std::size_t at = sizeof(FileHeader);
    for (int t = 0; t < header.tiles; ++t) {
        std::int32_t size = 0;
        if (end - at < sizeof size) {
            return Problem("it ends inside a tile");
        }
        std::memcpy(&size, bytes.data() + at, sizeof size);
        at += sizeof size;
        if (size < 0 || end - at < static_cast<std::size_t>(size)) {
            return Problem("it ends inside a tile");
        }
        if (std::string problem = TileProblem(bytes.data() + at, size); !problem.empty()) {
            return Problem(problem);
        }
        // The mesh frees its tiles with Detour's allocator, so the copy must come from dtAlloc;
        // `bytes` itself goes away after loading.
        auto* data =
            static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
        if (!data) {
            return Problem("no memory for a tile");
        }
        std::memcpy(data, bytes.data() + at, static_cast<std::size_t>(size));
        // DT_TILE_FREE_DATA hands the memory to the mesh only when addTile succeeds. On failure it
        // still belongs here and has to be freed; tiles added earlier go with the mesh.
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return Problem("Detour refused one of its tiles");
        }
        at += static_cast<std::size_t>(size);
    }
    if (at != end) {
        return Problem("it has bytes after its last tile");
    }
    NavMeshCacheRead read;
    read.mesh = std::move(mesh);
    read.polygons = header.polygons;
    return read;
}

}  // namespace

// FNV-1a: xor in a byte, then multiply, wrapping at 64 bits. The state carries over between calls,
// so mixing two blocks in turn equals mixing them joined; their order does matter.
void Fnv1a::Mix(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        value_ = (value_ ^ bytes[i]) * 1099511628211ull;
    }
}

// The boxes are mixed in list order, so the same boxes listed differently give another hash and
// cause a new build. Settings go in as exact float bits, while box values are rounded first.
std::uint64_t NavMeshSourceHash(const std::vector<NavMeshBox>& boxes,
                                const NavMeshBuildSettings& settings) {
    Fnv1a hash;
    const std::uint32_t versions[] = {kBuildVersion,
                                      static_cast<std::uint32_t>(DT_NAVMESH_VERSION)};
    hash.Mix(versions, sizeof versions);
    const float fields[] = {settings.agentRadius,   settings.agentHeight, settings.agentMaxClimb,
                            settings.agentMaxSlope, settings.cellSize,    settings.cellHeight};
    hash.Mix(fields, sizeof fields);
    hash.Mix(&settings.tileCells, sizeof settings.tileCells);
    constexpr float kLengthSteps = 1e4f;
    constexpr float kRotationSteps = 1e6f;
    for (const NavMeshBox& box : boxes) {
        // q and -q turn a box the same way.
        const glm::quat q = box.rotation.w < 0.0f ? -box.rotation : box.rotation;
        // Whole numbers also make 0.0 and -0.0 hash alike, though their float bits differ.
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
    // Padded to 16 hex digits: a hash of 42 gives navmesh-000000000000002a.bin.
    return directory / fmt::format("navmesh-{:016x}.bin", sourceHash);
}

NavMeshCacheRead ReadNavMeshCache(const fs::path& file, std::uint64_t sourceHash) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Problem("it cannot be opened");
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return Problem("it cannot be read");
    }
    // Without this the subtractions below would wrap and the copies read outside the buffer.
    if (bytes.size() < sizeof(FileHeader) + sizeof(Checksum)) {
        return Problem("it is truncated");
    }
    Checksum stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
    // Comes before the header is looked at, so damage is reported as such and not as a wrong
    // version or odd settings.
    if (ChecksumOf(bytes.data(), bytes.size() - sizeof stored) != stored) {
        return Problem("its checksum does not match (corrupt or truncated)");
    }
    FileHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFileFormat ||
        header.detourVersion != DT_NAVMESH_VERSION) {
        return Problem("it is not a navigation mesh file of this version");
    }
    // The name already carries the hash; this catches a file that was renamed or copied over
    // another.
    if (header.sourceHash != sourceHash) {
        return Problem("it was built from other geometry or settings");
    }
    return LoadTiles(bytes, header);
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
    // Leaves room for the header, which is filled in after the loop because the number of tiles is
    // not known until then.
    std::vector<unsigned char> bytes(sizeof header);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // getMaxTiles counts slots, and an unused slot has neither header nor data.
        if (tile && tile->header && tile->data) {
            Append(bytes, static_cast<std::int32_t>(tile->dataSize));
            bytes.insert(bytes.end(), tile->data, tile->data + tile->dataSize);
            ++header.tiles;
        }
    }
    std::memcpy(bytes.data(), &header, sizeof header);
    // Must follow the header copy, or the checksum would cover the zeros that held its place.
    Append(bytes, ChecksumOf(bytes.data(), bytes.size()));

    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Written beside the real file and then renamed over it, so an interrupted write leaves a
    // .partial file and not a broken cache under the final name.
    fs::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may not show until here; the stream is tested
        // afterwards for that reason. A directory that could not be created shows up in the same
        // test, as the file then fails to open.
        out.close();
        if (!out) {
            fs::remove(partial, ec);
            return fmt::format("{} could not be written", partial.string());
        }
    }
    fs::rename(partial, file, ec);
    if (ec) {
        fs::remove(partial, ec);
        return fmt::format("{} could not be moved into place", partial.string());
    }
    return {};
}

}  // namespace fo
