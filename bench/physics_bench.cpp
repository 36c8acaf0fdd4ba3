// Cost of the physics and navigation queries the game makes every frame: ray casts against a
// level of 500 boxes (the aim check and enemy sight lines), and a navigation path query
// around obstacles (agents re-planning); and keeping a crowd's colliders in step with their
// transforms, where most of the crowd stands still; and a crowd of character controllers
// walking over a floor, the way hunting soldiers move.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kGrid = 25;  // 25 x 20 = 500 boxes
constexpr int kRows = 20;
constexpr float kSpacing = 3.0f;

// 500 crates on a grid, scattered in height and size, over a floor.
struct CrateLevel {
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::PhysicsWorld physics;
    fo::LogCapture quiet;

    CrateLevel() {
        physics.Install(engine);
        for (int i = 0; i < kGrid * kRows; ++i) {
            fo::GameObject* o = engine.CreateObject("Crate");
            const float x = static_cast<float>(i % kGrid) * kSpacing;
            const float z = static_cast<float>(i / kGrid) * kSpacing;
            o->transform().SetPosition({x, 0.5f + static_cast<float>(i % 3), z});
            o->transform().SetEulerAngles({0.0f, static_cast<float>((i * 37) % 90), 0.0f});
            o->AddComponent<fo::BoxCollider>()->SetSize(glm::vec3(1.0f + 0.1f * (i % 5)));
        }
        physics.SyncTransforms();
    }
    ~CrateLevel() { physics.Uninstall(engine); }
};

// Rays fanned out from the middle of the level at eye height, through the crates.
std::vector<glm::vec3> Fan(int count) {
    std::vector<glm::vec3> directions;
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        directions.push_back({std::cos(angle), -0.02f, std::sin(angle)});
    }
    return directions;
}

void RaycastAgainst500Boxes(benchmark::State& state, fo::PhysicsWorld::QuerySync sync) {
    CrateLevel level;
    level.physics.SetQuerySync(sync);
    const glm::vec3 origin(kGrid * kSpacing * 0.5f, 1.5f, kRows * kSpacing * 0.5f);
    const std::vector<glm::vec3> fan = Fan(64);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        auto hit = level.physics.Raycast(origin, fan[i++ % fan.size()], 100.0f);
        hits += hit.has_value() ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

// The default: transforms are checked once per frame phase, so within one the ray cast alone.
void BM_Raycast500Boxes(benchmark::State& state) {
    RaycastAgainst500Boxes(state, fo::PhysicsWorld::QuerySync::kEachPhase);
}
BENCHMARK(BM_Raycast500Boxes)->Unit(benchmark::kMicrosecond);

// Exact mode: every query first checks all 500 transforms for moves.
void BM_Raycast500BoxesSyncEachQuery(benchmark::State& state) {
    RaycastAgainst500Boxes(state, fo::PhysicsWorld::QuerySync::kEachQuery);
}
BENCHMARK(BM_Raycast500BoxesSyncEachQuery)->Unit(benchmark::kMicrosecond);

// 1,000 soldiers as the game builds them for physics: a capsule on the root and a head, torso
// and legs below it, on a 32 x 32 grid two metres apart.
struct Crowd {
    static constexpr int kSoldiers = 1000;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::PhysicsWorld physics;
    fo::LogCapture quiet;
    std::vector<fo::GameObject*> soldiers;

    Crowd() {
        physics.Install(engine);
        for (int i = 0; i < kSoldiers; ++i) {
            fo::GameObject* root = engine.CreateObject("Soldier");
            root->transform().SetPosition(
                {2.0f * static_cast<float>(i % 32), 0.0f, 2.0f * static_cast<float>(i / 32)});
            auto* capsule = root->AddComponent<fo::CapsuleCollider>();
            capsule->SetRadius(0.35f);
            capsule->SetHeight(1.8f);
            capsule->SetCentre({0.0f, 0.9f, 0.0f});
            Part(*root, "Head", 1.65f)->AddComponent<fo::SphereCollider>()->SetRadius(0.15f);
            Part(*root, "Torso", 1.15f)
                ->AddComponent<fo::BoxCollider>()
                ->SetSize({0.7f, 0.7f, 0.66f});
            Part(*root, "Legs", 0.4f)
                ->AddComponent<fo::BoxCollider>()
                ->SetSize({0.66f, 0.8f, 0.66f});
            soldiers.push_back(root);
        }
        physics.SyncTransforms();
    }
    ~Crowd() { physics.Uninstall(engine); }

    fo::GameObject* Part(fo::GameObject& root, const char* name, float height) {
        fo::GameObject* part = engine.CreateObject(name, &root);
        part->transform().SetLocalPosition({0.0f, height, 0.0f});
        return part;
    }
};

// The first `walkers` soldiers walk 3 cm a frame, turning back every 60 frames.
struct CrowdWalk {
    float step = 0.03f;
    int frame = 0;

    void Advance(Crowd& crowd, std::size_t walkers) {
        for (std::size_t i = 0; i < walkers; ++i) {
            crowd.soldiers[i]->transform().Translate({step, 0.0f, 0.0f});
        }
        if (++frame % 60 == 0) {
            step = -step;
        }
    }
};

// One frame of the walk, then the world syncs as often as a frame's query stretches make it.
void BM_CrowdColliderSync(benchmark::State& state) {
    Crowd crowd;
    const auto walkers = static_cast<std::size_t>(state.range(0));
    CrowdWalk walk;
    for (auto _ : state) {
        walk.Advance(crowd, walkers);
        for (int sync = 0; sync < 3; ++sync) {
            crowd.physics.SyncTransforms();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// Idle: nobody moves; a quarter on patrol; everyone walking.
BENCHMARK(BM_CrowdColliderSync)->Arg(0)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same walk as whole engine frames, physics steps and contact tracking included.
void BM_CrowdFrame(benchmark::State& state) {
    Crowd crowd;
    const auto walkers = static_cast<std::size_t>(state.range(0));
    CrowdWalk walk;
    for (auto _ : state) {
        walk.Advance(crowd, walkers);
        crowd.engine.AdvanceFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrowdFrame)->Arg(0)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 1,000 soldiers as they walk: a character controller on the root and body part boxes below
// it on the same layer, which the crowd does not collide with, over one floor.
struct ControllerCrowd {
    static constexpr int kSoldiers = 1000;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::PhysicsWorld physics;
    fo::LogCapture quiet;
    std::vector<fo::CharacterController*> controllers;

    ControllerCrowd() {
        physics.Install(engine);
        physics.IgnoreLayerCollision(fo::Layer::kEnemy, fo::Layer::kEnemy);
        fo::GameObject* floor = engine.CreateObject("Floor");
        floor->transform().SetPosition({32.0f, -0.5f, 32.0f});
        floor->AddComponent<fo::BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        for (int i = 0; i < kSoldiers; ++i) {
            fo::GameObject* root = engine.CreateObject("Soldier");
            root->SetLayer(fo::Layer::kEnemy);
            root->transform().SetPosition(
                {2.0f * static_cast<float>(i % 32), 0.0f, 2.0f * static_cast<float>(i / 32)});
            auto* controller = root->AddComponent<fo::CharacterController>();
            controller->SetRadius(0.35f);
            controller->SetHeight(1.8f);
            controller->SetCentre({0.0f, 0.92f, 0.0f});
            for (const float height : {1.65f, 1.15f, 0.4f}) {
                fo::GameObject* part = engine.CreateObject("Part", root);
                part->SetLayer(fo::Layer::kEnemy);
                part->transform().SetLocalPosition({0.0f, height, 0.0f});
                part->AddComponent<fo::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            }
            controllers.push_back(controller);
        }
        engine.AdvanceFrames(1);
    }
    ~ControllerCrowd() { physics.Uninstall(engine); }
};

// The first `walkers` soldiers walk 3 cm a frame with a little gravity, turning back every 60
// frames; the others stand and Move by gravity alone. Then the engine frame runs.
void BM_ControllerCrowdWalk(benchmark::State& state) {
    ControllerCrowd crowd;
    const auto walkers = static_cast<std::size_t>(state.range(0));
    float step = 0.03f;
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < crowd.controllers.size(); ++i) {
            const float across = i < walkers ? step : 0.0f;
            crowd.controllers[i]->Move({across, -0.02f, 0.0f});
        }
        if (++frame % 60 == 0) {
            step = -step;
        }
        crowd.engine.AdvanceFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ControllerCrowdWalk)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A 60 x 60 yard with 8 walls to weave through.
std::vector<fo::NavMeshBox> WalledYard() {
    std::vector<fo::NavMeshBox> boxes{{{0, -0.5f, 0}, {1, 0, 0, 0}, {60, 1, 60}}};
    for (int i = 0; i < 8; ++i) {
        const float x = -24.0f + 6.0f * static_cast<float>(i);
        const float z = (i % 2 == 0) ? 8.0f : -8.0f;  // alternate gaps top and bottom
        boxes.push_back({{x, 1, z}, {1, 0, 0, 0}, {1, 2, 44}});
    }
    return boxes;
}

void BM_NavMeshPathQuery(benchmark::State& state) {
    fo::LogCapture quiet;
    fo::NavMesh navMesh;
    if (!navMesh.Build(WalledYard())) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    std::size_t corners = 0;
    for (auto _ : state) {
        auto path = navMesh.FindPath({-28, 0, 0}, {28, 0, 0});
        corners = path.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NavMeshPathQuery)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
    fo::LogCapture quiet;
    const auto boxes = WalledYard();
    for (auto _ : state) {
        // A fresh mesh each time: one that saw these boxes would reuse what it built.
        fo::NavMesh navMesh;
        benchmark::DoNotOptimize(navMesh.Build(boxes));
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
