// fieldops_frames: times every frame of a level as the game runs it. The run is composed as
// the binary composes it (the same Runtime, content and saves), driven by the automation
// driver to the level's briefing and into play, with an optional crowd of extra soldiers for
// the scale sweep. Prints one JSON object so scripts/bench can tabulate it.
//
//   fieldops_frames [--level L] [--frames N] [--soldiers N] [--hunt] [--content DIR]
//
// Without a crowd the harness plays the level: FightPilot walks the player to the soldiers and
// automatic fire shoots them while they shoot back, for N frames of fighting (the level is
// replayed when it is won first). Frames in which an enemy died are reported apart from the
// rest. The run fails when the level never became active or nobody died. With a crowd the
// player stands while the crowd goes about its work (or hunts it down); the second half of
// the run, once a hunting crowd has closed in, is reported apart too.

#include "automation/Driver.h"
#include "automation/FightPilot.h"
#include "main/Runtime.h"
#include "missions/KillCounter.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierFactory.h"
#include "platform/fpskit/player/Player.h"
#include "platform/navigation/NavMesh.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// Every heap allocation of the run is counted, so a frame's allocations read off the
// difference around it.
namespace {
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int level = 17;
    int frames = 3600;  // a minute at 60 frames a second
    int soldiers = 0;
    bool hunt = false;
    std::filesystem::path contentDir = FIELDOPS_CONTENT_DIR;
};

struct Percentiles {
    double p50 = 0, p90 = 0, p99 = 0, max = 0;  // microseconds
};

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

Percentiles Summarise(std::vector<double> samples) {
    Percentiles out;
    if (samples.empty()) {
        return out;
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&samples](double q) {
        const auto i = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1));
        return samples[i];
    };
    out.p50 = at(0.50);
    out.p90 = at(0.90);
    out.p99 = at(0.99);
    out.max = samples.back();
    return out;
}

std::string Json(const Percentiles& p) {
    char text[160];
    std::snprintf(text, sizeof text, R"({"p50": %.2f, "p90": %.2f, "p99": %.2f, "max": %.2f})",
                  p.p50, p.p90, p.p99, p.max);
    return text;
}

double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](int* value) {
            if (i + 1 >= argc) {
                return false;
            }
            *value = std::atoi(argv[++i]);
            return true;
        };
        if (arg == "--level" && next(&options->level)) {
        } else if (arg == "--frames" && next(&options->frames)) {
        } else if (arg == "--soldiers" && next(&options->soldiers)) {
        } else if (arg == "--hunt") {
            options->hunt = true;
        } else if (arg == "--content" && i + 1 < argc) {
            options->contentDir = argv[++i];
        } else {
            std::cerr << "usage: fieldops_frames [--level L] [--frames N] [--soldiers N] [--hunt]"
                         " [--content DIR]\n";
            return false;
        }
    }
    return options->frames > 0 && options->soldiers >= 0;
}

// Runs one driver line; false (printed) when the game refuses it.
bool Drive(fo::automation::Driver& driver, const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> split;
    for (std::string w; words >> w;) {
        split.push_back(w);
    }
    const auto outcome = driver.Execute(split);
    if (outcome.kind != fo::automation::Outcome::Kind::Ok) {
        std::cerr << "fieldops_frames: \"" << line << "\" failed: " << outcome.message << "\n";
        return false;
    }
    return true;
}

// One frame, timed; `allocations`, when given, grows by the frame's heap allocations alone.
double TimeFrame(fo::Engine& engine, std::uint64_t* allocations = nullptr) {
    const std::uint64_t allocationsBefore = gAllocations.load();
    const auto start = Clock::now();
    engine.AdvanceFrames(1);
    const double us = Microseconds(Clock::now() - start);
    if (allocations) {
        *allocations += gAllocations.load() - allocationsBefore;
    }
    return us;
}

std::vector<double> TimeFrames(fo::Engine& engine, int frames,
                               std::uint64_t* allocations = nullptr) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples.push_back(TimeFrame(engine, allocations));
    }
    return samples;
}

// Where the crowd stands: square rings round the player, 2 m apart from 8 m out, each spot
// snapped to the navigation mesh and kept only when a soldier could walk from it to the
// player. Spots inside buildings, on roofs or off the map are skipped, so the crowd is what
// the level could hold rather than soldiers falling for ever.
std::vector<glm::vec3> CrowdSpots(fo::Engine& engine, int count, const glm::vec3& centre) {
    std::vector<glm::vec3> spots;
    const auto* mesh = engine.services().Get<fo::NavMesh>();
    constexpr float kSpacing = 2.0f;
    constexpr int kFirstRing = 4;
    constexpr int kLastRing = 60;
    std::vector<glm::vec3> corners;
    auto consider = [&](int i, int j) {
        const glm::vec3 wanted = centre + glm::vec3(i * kSpacing, 0.0f, j * kSpacing);
        if (!mesh) {
            spots.push_back(wanted);
            return;
        }
        const auto hit = mesh->SamplePosition(wanted, 2.0f);
        if (hit && mesh->CalculatePath(hit->position, centre, corners) ==
                       fo::NavMeshPathStatus::Complete) {
            spots.push_back(hit->position);
        }
    };
    for (int ring = kFirstRing; ring <= kLastRing; ++ring) {
        for (int step = -ring; step < ring; ++step) {  // the four sides, corner to corner
            for (auto [i, j] : {std::pair{step, -ring}, std::pair{ring, step},
                                std::pair{-step, ring}, std::pair{-ring, -step}}) {
                if (static_cast<int>(spots.size()) == count) {
                    return spots;
                }
                consider(i, j);
            }
        }
    }
    return spots;
}

// Builds the crowd in play and returns how long that took, in milliseconds; `placed` is how
// many soldiers found a spot.
double SpawnCrowd(fo::Engine& engine, int count, bool hunt, int* placed) {
    auto* player = engine.FindObjectOfType<fo::kit::Player>();
    const glm::vec3 centre = player ? player->transform().Position() : glm::vec3(0.0f);
    const std::vector<glm::vec3> spots = CrowdSpots(engine, count, centre);
    *placed = static_cast<int>(spots.size());
    const auto start = Clock::now();
    engine.RunAsPartOfFrame([&] {
        for (std::size_t i = 0; i < spots.size(); ++i) {
            fo::GameObject* soldier = fo::kit::SoldierFactory::Build(
                engine, {}, nullptr, "Crowd_" + std::to_string(i + 1), spots[i]);
            if (hunt) {
                soldier->GetComponent<fo::kit::Soldier>()->huntPlayer = true;
            }
        }
    });
    return Microseconds(Clock::now() - start) / 1000.0;
}

bool EnterPlay(fo::automation::Driver& driver, fo::Engine& engine) {
    std::string error;
    if (!fo::automation::EnterPlay(driver, engine, &error)) {
        std::cerr << "fieldops_frames: " << error << "\n";
        return false;
    }
    return true;
}

struct FightRun {
    std::vector<double> frames, killFrames, otherFrames;
    std::uint64_t allocations = 0;
    int kills = 0;
    int replays = 0;
    float healthLost = 0.0f;
};

int EnemiesLeft(fo::Engine& engine) {
    auto* counter = engine.FindObjectOfType<KillCounter>();
    return counter ? counter->enemiesLeft : 0;
}

// Plays `frames` frames of fighting; a level won (or lost) before that is started again.
bool Fight(fo::automation::Driver& driver, fo::Engine& engine, int level, int frames,
           FightRun* run) {
    run->frames.reserve(static_cast<std::size_t>(frames));
    fo::automation::FightPilot pilot(engine);
    while (static_cast<int>(run->frames.size()) < frames) {
        if (!pilot.Step()) {
            ++run->replays;
            pilot.StartOver();
            if (!Drive(driver, "level " + std::to_string(level)) || !EnterPlay(driver, engine)) {
                return false;
            }
            continue;
        }
        const int leftBefore = EnemiesLeft(engine);
        const double us = TimeFrame(engine, &run->allocations);
        run->frames.push_back(us);
        const int died = leftBefore - EnemiesLeft(engine);
        if (died > 0) {
            run->kills += died;
            run->killFrames.push_back(us);
        } else {
            run->otherFrames.push_back(us);
        }
    }
    run->healthLost = pilot.healthLost();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return 2;
    }
    fo::LogCapture quiet;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fieldops-frames-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "fieldops_frames: no temporary data dir\n";
        return 2;
    }
    const std::filesystem::path dataDir = pattern;
    // Gone however the run ends, early failures included.
    struct RemoveOnExit {
        std::filesystem::path dir;
        ~RemoveOnExit() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } removeOnExit{dataDir};
    int result = 0;
    {
        fo::RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dataDir;
        runtimeOptions.contentDir = options.contentDir;
        runtimeOptions.fresh = true;
        runtimeOptions.seed = 1;
        std::string error;
        // The launch checks every level against the map on the map's navigation mesh.
        const auto launchStart = Clock::now();
        auto runtime = fo::Runtime::Create(runtimeOptions, &error);
        const double launchMs = Microseconds(Clock::now() - launchStart) / 1000.0;
        if (!runtime) {
            std::cerr << "fieldops_frames: " << error << "\n";
            return 2;
        }
        fo::Engine& engine = runtime->engine();
        std::ostringstream driverOutput;
        fo::automation::Driver driver(engine, driverOutput, false);
        engine.LoadScene(0);
        const std::string level = std::to_string(options.level);
        const std::vector<std::string> toMenu = {
            "store-set EasyLevelUnlock int " + level, "store-set DontRepeate int 1",
            "store-set RepeatOnce int 1", "wait-until scene Menu 15"};
        for (const auto& line : toMenu) {
            if (!Drive(driver, line)) {
                return 1;
            }
        }
        const auto menuFrames = Summarise(TimeFrames(engine, std::max(60, options.frames / 4)));

        const auto loadStart = Clock::now();
        if (!Drive(driver, "level " + level)) {
            return 1;
        }
        const double loadMs = Microseconds(Clock::now() - loadStart) / 1000.0;
        if (!Drive(driver, "wait-until active GamePlayCanvas/BriefingPanel/OkButton true 5")) {
            return 1;
        }
        const auto briefing = Summarise(TimeFrames(engine, std::min(options.frames, 600)));
        if (!EnterPlay(driver, engine)) {
            return 1;
        }
        const bool crowd = options.soldiers > 0;
        // A crowd run measures the crowd, so the player outlives it.
        if (auto* player = engine.FindObjectOfType<fo::kit::Player>(); player && crowd) {
            player->maxHitPoints = 1e9f;
            player->hitPoints = 1e9f;
        }
        int placed = 0;
        const double spawnMs =
            crowd ? SpawnCrowd(engine, options.soldiers, options.hunt, &placed) : 0.0;
        if (placed < options.soldiers) {
            std::cerr << "fieldops_frames: only " << placed << " of " << options.soldiers
                      << " soldiers found a walkable spot that reaches the player\n";
            return 1;
        }
        if (options.hunt) {
            if (auto* enemies = fo::kit::EnemyRegistry::Find(engine)) {
                enemies->SetHuntPlayer(true);
            }
        }
        // A crowd built in one frame lands and sets off over its first half second; those
        // frames are timed apart, so the steady figures are the crowd going about its work.
        const std::vector<double> settlingFrames = TimeFrames(engine, crowd ? 30 : 2);
        const double firstFrameMs = settlingFrames.front() / 1000.0;
        const auto settling = Summarise(settlingFrames);
        FightRun run;
        if (crowd) {
            run.frames = TimeFrames(engine, options.frames, &run.allocations);
        } else if (!Fight(driver, engine, options.level, options.frames, &run)) {
            return 1;
        }
        if (!crowd && run.kills == 0) {
            std::cerr << "fieldops_frames: nobody died in " << options.frames
                      << " frames of play\n";
            return 1;
        }
        const auto inPlay = Summarise(run.frames);
        const auto killFrames = Summarise(run.killFrames);
        const auto otherFrames = Summarise(run.otherFrames);
        // Once a hunting crowd has closed in: the second half of the run.
        const auto closedIn = Summarise(std::vector<double>(
            run.frames.begin() + static_cast<long>(run.frames.size() / 2), run.frames.end()));
        const double allocationsPerFrame =
            static_cast<double>(run.allocations) / static_cast<double>(run.frames.size());
        // The mesh the scene loaded with, built once more from scratch on its own, then read
        // back from the file the first build saved.
        auto* navMesh = engine.services().Get<fo::NavMesh>();
        const std::filesystem::path navMeshCache = navMesh ? navMesh->cacheDirectory() : "";
        auto timeNavMesh = [navMesh](const std::filesystem::path& cacheDirectory) {
            if (!navMesh) {
                return 0.0;
            }
            navMesh->DropBuiltMeshes();
            navMesh->SetCacheDirectory(cacheDirectory);
            const auto start = Clock::now();
            navMesh->Rebuild();
            return Microseconds(Clock::now() - start) / 1000.0;
        };
        const double navMeshMs = timeNavMesh({});
        const double navMeshCachedMs = timeNavMesh(navMeshCache);
        // The same level again, as a replay loads it.
        const auto reloadStart = Clock::now();
        if (!Drive(driver, "level " + level)) {
            return 1;
        }
        const double reloadMs = Microseconds(Clock::now() - reloadStart) / 1000.0;
        // And once more with nothing built before nor saved: what the load costs when it
        // has to build the mesh itself.
        if (navMesh) {
            navMesh->DropBuiltMeshes();
            navMesh->SetCacheDirectory({});
        }
        const auto coldStart = Clock::now();
        if (!Drive(driver, "level " + level)) {
            return 1;
        }
        const double coldLoadMs = Microseconds(Clock::now() - coldStart) / 1000.0;

        std::cout << "{\"level\": " << options.level << ", \"soldiers\": " << options.soldiers
                  << ", \"hunt\": " << (options.hunt ? "true" : "false")
                  << ", \"frames\": " << options.frames << ", \"menu_us\": " << Json(menuFrames)
                  << ", \"briefing_us\": " << Json(briefing) << ", \"play_us\": " << Json(inPlay)
                  << ", \"kill_frames_us\": " << Json(killFrames)
                  << ", \"other_frames_us\": " << Json(otherFrames)
                  << ", \"closed_in_us\": " << Json(closedIn) << ", \"kills\": " << run.kills
                  << ", \"replays\": " << run.replays << ", \"health_lost\": " << run.healthLost
                  << ", \"settling_us\": " << Json(settling)
                  << ", \"first_frame_ms\": " << firstFrameMs << ", \"launch_ms\": " << launchMs
                  << ", \"scene_load_ms\": " << loadMs << ", \"scene_load_cold_ms\": " << coldLoadMs
                  << ", \"scene_reload_ms\": " << reloadMs << ", \"spawn_ms\": " << spawnMs
                  << ", \"navmesh_ms\": " << navMeshMs
                  << ", \"navmesh_cached_ms\": " << navMeshCachedMs
                  << ", \"allocations_per_frame\": " << allocationsPerFrame << ", \"scene\": \""
                  << engine.ActiveSceneName() << "\""
                  << ", \"peak_mib\": " << PeakMemoryMiB() << "}\n";
        runtime->engine().Shutdown();
    }
    return result;
}
