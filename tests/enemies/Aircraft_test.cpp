// Enemy aircraft on the deterministic clock: hit points and destruction, the flight's
// approach and hover, the shot rate, and the spawner's cap.

#include "enemies/AircraftHealth.h"
#include "enemies/AircraftRound.h"
#include "enemies/AircraftSpawner.h"
#include "enemies/AttackAircraft.h"
#include "missions/GameContent.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/player/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Small scenes are advanced in fixed 0.02 s steps, so speeds, shot gaps and phase changes can be
// checked against exact times. The fixture puts the player at the origin and the cover point 200
// units along +Z, and shares one LevelRun between the components that count kills. A test adds an
// aircraft, round or spawner, advances the clock and then reads positions, shot counts, hit
// points, stored values or log lines. Since nothing moves between calls to the engine, the order
// of those calls is the timeline of the test.
constexpr double kStep = 0.02;  // one physics step per frame

// Members are built in the order declared and destroyed in reverse, so the clock exists before the
// engine that takes it.
class AircraftTest : public ::testing::Test {
protected:
    fo::LogCapture log;
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::PhysicsWorld physics;
    // The kill counter and AircraftHealth are given this same run, which is why a kill can be read
    // back from run->counters.
    std::shared_ptr<LevelRun> run = std::make_shared<LevelRun>();
    KillCounter* counter = nullptr;
    fo::GameObject* player = nullptr;
    fo::GameObject* cover = nullptr;

    // The store and physics are in place before the first object is created. The closing frame
    // means the scene has already run once when a test body starts.
    AircraftTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        physics.Install(engine);
        counter = engine.CreateObject("Counter")->AddComponent<KillCounter>(run);
        run->killCounter = counter;
        // With three enemies left, one kill gives 2, while a kill counted twice would give 1.
        counter->totalEnemies = counter->enemiesLeft = 3;
        player = engine.CreateObject("Player");
        player->SetTag("Player");
        player->AddComponent<fo::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
        cover = engine.CreateObject("Cover");
        cover->SetTag("HeliCover");
        cover->transform().SetPosition({0.0f, 0.0f, 200.0f});
        engine.AdvanceFrames(1, kStep);
    }
    // The engine goes down while physics is still installed, so colliders are torn down with their
    // world still there.
    ~AircraftTest() override {
        engine.Shutdown();
        physics.Uninstall(engine);
    }

    std::vector<std::string> HitPointLines() const {
        std::vector<std::string> lines;
        for (const auto& record : log.Records()) {
            // rfind with position 0 can only match at the start, so this is a prefix test. The
            // prefix is 14 characters long, which is where substr begins.
            if (record.text.rfind("hitPoints === ", 0) == 0) {
                lines.push_back(record.text.substr(14));
            }
        }
        return lines;
    }
};

// Hit points go from 100 down by 10 a hit: nine hits leave 10 and the tenth leaves 0. The two
// extra hits come before any frame runs, so the aircraft object still exists and has to ignore
// them itself.
TEST_F(AircraftTest, TheTenthHitDestroysItOnceEvenWithMoreHitsInThatFrame) {
    fo::GameObject* heli = engine.CreateObject("Heli");
    heli->SetTag("Heli");
    fo::GameObject* wave = engine.CreateObject("NextWave");
    wave->SetActive(false);
    auto* health = heli->AddComponent<AircraftHealth>(run);
    health->nextSoldier = wave;
    int releases = 0;
    health->releaseFireControls = [&releases] { ++releases; };
    // Stored as 1 beforehand so that the reset to 0 on destruction is visible. The -1 default in
    // the later read tells a missing key from a stored 0.
    store.SetInt("Automatic", 1);
    engine.AdvanceFrames(1, kStep);

    for (int hit = 1; hit <= 9; ++hit) {
        health->ApplyDamage(kAircraftHitDamage);
    }
    EXPECT_FALSE(health->destroyed());
    EXPECT_EQ(counter->enemiesLeft, 3);
    // The killing hit and two more pellets of the same shot.
    for (int pellet = 0; pellet < 3; ++pellet) {
        health->ApplyDamage(kAircraftHitDamage);
    }
    EXPECT_EQ(counter->enemiesLeft, 2);
    EXPECT_EQ(run->counters.helicoptersDestroyed, 1);
    EXPECT_EQ(run->counters.dronesDestroyed, 0);
    EXPECT_TRUE(wave->activeSelf());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(store.GetInt("Automatic", -1), 0);
    EXPECT_EQ(heli->layer(), 0);
    // Twelve hits were applied but only ten lines are expected: a hit after destruction neither
    // lowers the hit points nor logs.
    EXPECT_EQ(HitPointLines(), (std::vector<std::string>{"90", "80", "70", "60", "50", "40", "30",
                                                         "20", "10", "0"}));
    // Removal takes effect with the frame, which is why the object's layer could still be read
    // above.
    engine.AdvanceFrames(1, kStep);
    EXPECT_EQ(engine.Find("Heli"), nullptr);
}

TEST_F(AircraftTest, AHelicopterHoversWithinThirtyFiveUnitsAndApproachesAtSevenBeyond) {
    struct Case {
        float startZ;
        float expectedZ;  // after 1 s
    };
    // At 15 units up and 30 away the straight-line distance is about 33.5, so the first case is
    // inside 35. The second covers 7 units in its second, from -60 to -53, and is still outside at
    // the end.
    for (const Case c : {Case{-30.0f, -30.0f}, Case{-60.0f, -53.0f}}) {
        SCOPED_TRACE(c.startZ);
        fo::GameObject* heli = engine.CreateObject("Heli");
        heli->SetTag("Heli");
        heli->transform().SetPosition({0.0f, 15.0f, c.startZ});
        heli->AddComponent<AttackAircraft>();
        engine.Advance(1.0, kStep);
        const glm::vec3 at = heli->transform().Position();
        // One step moves the aircraft 7 x 0.02 = 0.14 units, more than the tolerance, so a single
        // step gained or lost would fail.
        EXPECT_NEAR(at.z, c.expectedZ, 0.05f);
        EXPECT_FLOAT_EQ(at.y, 15.0f);
        EXPECT_NEAR(at.x, 0.0f, 1e-4f);
        engine.Destroy(heli);
        // The frame completes the removal, so the next case does not share the scene with an
        // aircraft of the same name and tag.
        engine.AdvanceFrames(1, kStep);
    }
}

TEST_F(AircraftTest, WithThePlayerInItsSightsItFiresStrictlyMoreThanHalfASecondApart) {
    fo::GameObject* heli = engine.CreateObject("Heli");
    heli->SetTag("Heli");
    heli->transform().SetPosition({0.0f, 1.0f, -20.0f});
    auto* aircraft = heli->AddComponent<AttackAircraft>();
    // Steps one frame at a time and returns the time of the latest shot. It gives up after 200
    // frames, or 4 s, so callers check shotsFired() before they use the time.
    auto runUntilShot = [&](int shots) {
        for (int frame = 0; frame < 200 && aircraft->shotsFired() < shots; ++frame) {
            engine.AdvanceFrames(1, kStep);
        }
        return aircraft->lastShot();
    };
    double previous = runUntilShot(1);
    ASSERT_EQ(aircraft->shotsFired(), 1);
    for (int shot = 2; shot <= 4; ++shot) {
        const double at = runUntilShot(shot);
        ASSERT_EQ(aircraft->shotsFired(), shot);
        EXPECT_GT(at - previous, 0.5);
        // Shots can only fall on a step. Twenty-five steps make 0.5 s, which is not yet more than
        // half a second, so the gap may stretch by one step to 0.52 s; 1e-9 absorbs rounding in
        // the summed times.
        EXPECT_LE(at - previous, 0.5 + kStep + 1e-9);
        previous = at;
    }
}

TEST_F(AircraftTest, ASpawnerWithDefaultsCreatesThreeAircraftOnePerDelayAndNoMore) {
    int built = 0;
    // The count is kept inside the template, so it shows how many objects were really made,
    // independently of the spawner's own figure.
    engine.templates().Add("TestDrone", [&built](fo::Engine& e) {
        ++built;
        return e.CreateObject("TestDrone");
    });
    fo::GameObject* point = engine.CreateObject("SpawnPoint");
    auto* spawner = engine.CreateObject("Spawner")->AddComponent<AircraftSpawner>();
    spawner->spawnDelay = 2.0f;
    spawner->spawnPoints = {fo::Ref<fo::GameObject>(point)};
    spawner->templates = {"TestDrone", "TestDrone", "TestDrone"};
    EXPECT_EQ(spawner->MostSpawns(), 3);
    // The first aircraft comes at once, not after a delay. With a delay of 2 s, there is still one
    // at 1.54 s, two by 2.54 s and three by 5.04 s.
    engine.AdvanceFrames(2, kStep);
    EXPECT_EQ(built, 1);
    engine.Advance(1.5, kStep);
    EXPECT_EQ(built, 1);
    engine.Advance(1.0, kStep);
    EXPECT_EQ(built, 2);
    engine.Advance(2.5, kStep);
    EXPECT_EQ(built, 3);
    // Destroying them all and waiting five more delays shows that the cap counts aircraft ever
    // created, not those still alive.
    for (const auto& aircraft : spawner->aircraft()) {
        engine.Destroy(aircraft.Get());
    }
    engine.Advance(10.0, kStep);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(spawner->spawned(), 3);
}

TEST_F(AircraftTest, AircraftAreSpawnedUnderTheSpawnersLevelAndGoWhenItIsHidden) {
    engine.templates().Add("TestDrone", [](fo::Engine& e) { return e.CreateObject("TestDrone"); });
    fo::GameObject* level = engine.CreateObject("Level 17");
    fo::GameObject* object = engine.CreateObject("Spawner", level);
    fo::GameObject* point = engine.CreateObject("SpawnPoint", object);
    point->transform().SetPosition({5.0f, 25.0f, 60.0f});
    // The spawner sits on a child of the level. Its aircraft are expected beside it, as children
    // of the level, and at the world position of the spawn point.
    auto* spawner = object->AddComponent<AircraftSpawner>();
    spawner->spawnPoints = {fo::Ref<fo::GameObject>(point)};
    spawner->templates = {"TestDrone"};
    engine.AdvanceFrames(2, kStep);
    ASSERT_EQ(spawner->aircraft().size(), 1u);
    fo::GameObject* drone = spawner->aircraft()[0].Get();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->parent(), level);
    EXPECT_EQ(drone->transform().Position(), glm::vec3(5.0f, 25.0f, 60.0f));
    level->SetActive(false);  // the failed panel hides the level's content
    // Only the level's own flag was cleared; the drone goes inactive through its parent.
    EXPECT_FALSE(drone->activeInHierarchy());
}

TEST_F(AircraftTest, ARoundThatReachesThePlayerTakesItsDamageFromHisHealth) {
    auto* hero = player->AddComponent<fo::kit::Player>();
    engine.AdvanceFrames(1, kStep);
    // Read after a frame, so anything the player component does on its first frame is not mistaken
    // for damage.
    const float before = hero->hitPoints;
    fo::GameObject* object = engine.CreateObject("Round");
    object->transform().SetPosition({0.0f, 0.0f, -20.0f});  // flying along +Z at him
    auto* round = object->AddComponent<AircraftRound>();
    round->damage = 7.0f;
    engine.Advance(1.0, kStep);
    EXPECT_FLOAT_EQ(hero->hitPoints, before - 7.0f);
    EXPECT_EQ(engine.Find("Round"), nullptr) << "spent on the hit";
}

// The attack phase ends at 20 s and the pull-back at 40 s. The clock is read on either side of
// each switch: 19.9 and 20.1 s, then 22.1 and 40.1 s.
TEST_F(AircraftTest, AHelicopterPullsBackToCoverAfterTwentySecondsThenComesBack) {
    fo::GameObject* heli = engine.CreateObject("Heli");
    heli->SetTag("Heli");
    heli->transform().SetPosition({0.0f, 15.0f, -30.0f});  // within 35: it hovers
    auto* aircraft = heli->AddComponent<AttackAircraft>();
    engine.Advance(19.9, kStep);
    ASSERT_TRUE(aircraft->attacking());
    EXPECT_NEAR(heli->transform().Position().z, -30.0f, 1e-3f);
    // At one shot every 0.52 s, 19.9 s allows about 38, so 30 leaves room for a slow start.
    EXPECT_GT(aircraft->shotsFired(), 30);

    engine.Advance(0.2, kStep);
    EXPECT_FALSE(aircraft->attacking());
    const int shots = aircraft->shotsFired();
    // Taken just after the switch, so the distance measured is pure retreat: 2 s at 7 units a
    // second is 14.
    const float from = heli->transform().Position().z;
    engine.Advance(2.0, kStep);
    EXPECT_NEAR(heli->transform().Position().z - from, 14.0f, 0.2f) << "7 units a second";
    EXPECT_FLOAT_EQ(heli->transform().Position().y, 15.0f);
    EXPECT_GT(heli->transform().Forward().z, 0.99f) << "its nose on the cover point";
    EXPECT_EQ(aircraft->shotsFired(), shots) << "the player is behind it";

    engine.Advance(18.0, kStep);  // 40 s: the next switch
    EXPECT_TRUE(aircraft->attacking());
    engine.Advance(0.1, kStep);
    // Twenty seconds of retreat is about 140 units, from -30 to roughly z = 110. The player at the
    // origin now lies towards -Z, hence the negative sign.
    EXPECT_LT(heli->transform().Forward().z, -0.9f) << "its nose back on the player";
}

// The shipped per-difficulty fire: a player standing under a hovering helicopter through one
// attack phase loses more on each harder difficulty, and on easy keeps most of his health.
TEST_F(AircraftTest, TheShippedAircraftFireScalesWithDifficulty) {
    GameContentLoad load =
        LoadGameContent(std::filesystem::path(__FILE__).parent_path() / "../../content");
    ASSERT_FALSE(load.error) << *load.error;
    engine.templates().Add("TestRound", [](fo::Engine& e) {
        fo::GameObject* round = e.CreateObject("TestRound");
        round->AddComponent<AircraftRound>();
        return round;
    });
    auto* hero = player->AddComponent<fo::kit::Player>();
    // A large pool keeps the player alive through each phase, so the loss is not cut short at
    // zero.
    hero->maxHitPoints = hero->hitPoints = 1000.0f;
    std::array<float, 3> lost{};
    for (std::size_t difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        const AircraftFire& fire = load.content.aircraftFire[difficulty];
        EXPECT_LE(fire.range, kMostAircraftFireRange);
        // The same seed for each difficulty makes the shots draw the same random sequence, so the
        // losses differ through the fire settings and not through luck.
        engine.random().Seed(17);
        hero->hitPoints = 1000.0f;
        fo::GameObject* heli = engine.CreateObject("Heli");
        heli->SetTag("Heli");
        heli->transform().SetPosition({0.0f, 12.0f, -30.0f});
        auto* aircraft = heli->AddComponent<AttackAircraft>();
        aircraft->bulletTemplate = "TestRound";
        aircraft->fireRange = fire.range;
        aircraft->spread = fire.spread;
        aircraft->roundDamage = fire.damage;
        // Stops half a second short of the 20 s switch, so only the attack phase is measured.
        engine.Advance(19.5, kStep);
        EXPECT_GT(aircraft->shotsFired(), 30);
        lost[difficulty] = 1000.0f - hero->hitPoints;
        engine.Destroy(heli);
        // Rounds still in flight are cleared before the next difficulty resets the hit points, so
        // they cannot count against it.
        engine.Advance(4.0, kStep);  // the last rounds land or go
    }
    EXPECT_LT(lost[0], lost[1]);
    EXPECT_LT(lost[1], lost[2]);
    EXPECT_LE(lost[0], 25.0f) << "easy: a standing player survives the phase with most health";
    EXPECT_GT(lost[0], 0.0f) << "but is hit";
}

TEST_F(AircraftTest, NothingIsFiredAtAPlayerBeyondTheFireRange) {
    fo::GameObject* heli = engine.CreateObject("Heli");
    heli->SetTag("Heli");
    heli->transform().SetPosition({0.0f, 10.0f, -90.0f});
    auto* aircraft = heli->AddComponent<AttackAircraft>();
    aircraft->fireRange = 45.0f;
    // Five seconds bring it 35 units closer, from 90 to 55. The range of 45 is crossed after about
    // six and a half seconds, within the second wait.
    engine.Advance(5.0, kStep);  // closing in at 7 a second: still beyond 45
    EXPECT_EQ(aircraft->shotsFired(), 0);
    engine.Advance(5.0, kStep);  // now within it
    EXPECT_GT(aircraft->shotsFired(), 0);
}

}  // namespace

namespace {

TEST_F(AircraftTest, MissesAreLoggedAtMostOnceASecondWithTheirCount) {
    fo::GameObject* heli = engine.CreateObject("Heli");
    heli->SetTag("Heli");
    // Far beyond its fire range over open ground: the ray misses on every physics step.
    heli->transform().SetPosition({0.0f, 1.0f, -500.0f});
    // It would need 400 units, or about 57 s at 7 a second, to come within range, so it stays out
    // of range for the whole test.
    heli->AddComponent<AttackAircraft>()->fireRange = 100.0f;
    engine.AdvanceFrames(1, kStep);
    log.Clear();
    // At 50 steps a second, up to about 50 misses may still be waiting for their line when the run
    // ends; the lower bound of 150 - 60 = 90 allows for them.
    constexpr int kFrames = 150;  // three seconds of physics steps
    engine.AdvanceFrames(kFrames, kStep);
    int lines = 0;
    int misses = 0;
    for (const auto& record : log.Records()) {
        if (record.text.rfind("Did not Hit", 0) != 0) {
            continue;
        }
        ++lines;
        const auto open = record.text.find('(');
        // A line with a count carries it after the parenthesis, and stoi stops at the first
        // character that is not a digit. A line without one stands for a single miss.
        misses += open == std::string::npos ? 1 : std::stoi(record.text.substr(open + 1));
    }
    EXPECT_GE(lines, 2);
    // Three seconds can hold four lines when one falls at each edge of the window.
    EXPECT_LE(lines, 4);
    // Every miss but those since the last line is accounted for.
    EXPECT_GT(misses, kFrames - 60);
    EXPECT_LE(misses, kFrames);
}

}  // namespace
