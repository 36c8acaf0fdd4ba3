// Cost of a level's navigation mesh: a cold build of a base-sized level (160 x 160 units of
// ground, a perimeter wall, a hundred buildings, walls and crates, some turned) on 1 to 8
// workers, and the same mesh read back from the file a build saves.

#include "platform/engine/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<fo::NavMeshBox> BaseSizedLevel() {
    const glm::quat flat(1, 0, 0, 0);
    std::vector<fo::NavMeshBox> boxes{{{0, -0.5f, 0}, flat, {160, 1, 160}},
                                      {{0, 2, 70}, flat, {140, 4, 1}},
                                      {{0, 2, -70}, flat, {140, 4, 1}},
                                      {{70, 2, 0}, flat, {1, 4, 140}},
                                      {{-70, 2, 0}, flat, {1, 4, 140}}};
    for (int i = 0; i < 100; ++i) {
        const float x = -60.0f + 12.0f * static_cast<float>(i % 10) + static_cast<float>(i % 3);
        const float z = -60.0f + 12.0f * static_cast<float>(i / 10) + static_cast<float>(i % 4);
        const glm::vec3 size = (i % 4 == 0)   ? glm::vec3(8, 4, 6)     // a building
                               : (i % 4 == 1) ? glm::vec3(6, 1.2f, 1)  // a wall
                                              : glm::vec3(1.2f);       // a crate
        const glm::quat yaw =
            glm::angleAxis(glm::radians(static_cast<float>((i * 37) % 90)), glm::vec3(0, 1, 0));
        boxes.push_back({{x, size.y * 0.5f, z}, (i % 5 == 0) ? yaw : flat, size});
    }
    return boxes;
}

void BM_NavMeshColdBuildBaseLevel(benchmark::State& state) {
    fo::LogCapture quiet;
    const auto boxes = BaseSizedLevel();
    const int workers = static_cast<int>(state.range(0));
    int polygons = 0;
    for (auto _ : state) {
        fo::RecastResult result = fo::BuildRecastMesh(boxes, fo::NavMeshBuildSettings{}, workers);
        polygons = result.polygons;
        benchmark::DoNotOptimize(result.mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshColdBuildBaseLevel)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_NavMeshCachedLoadBaseLevel(benchmark::State& state) {
    fo::LogCapture quiet;
    const auto boxes = BaseSizedLevel();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fieldops-navmesh-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary dir");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        fo::NavMesh first;
        first.SetCacheDirectory(dir);
        first.Build(boxes);
    }
    for (auto _ : state) {
        fo::NavMesh mesh;  // a new run's: nothing kept in memory
        mesh.SetCacheDirectory(dir);
        benchmark::DoNotOptimize(mesh.Build(boxes));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_NavMeshCachedLoadBaseLevel)->Unit(benchmark::kMillisecond);

}  // namespace
