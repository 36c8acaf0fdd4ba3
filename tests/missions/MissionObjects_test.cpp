// Mission objects on the deterministic clock: the escape helicopter's landing flight, the
// remote bomb's single explosion, the demolition target counted once, and the explosion's
// choice of sound.

#include "missions/DestructibleTarget.h"
#include "missions/Explosion.h"
#include "missions/KillCounter.h"
#include "missions/LandingFlight.h"
#include "missions/LevelRun.h"
#include "missions/RemoteBomb.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class MissionObjectTest : public ::testing::Test {
protected:
    fo::LogCapture log;
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    std::shared_ptr<LevelRun> run = std::make_shared<LevelRun>();
    KillCounter* counter = nullptr;

    MissionObjectTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        counter = engine.CreateObject("Counter")->AddComponent<KillCounter>(run);
        run->killCounter = counter;
        counter->taskTotal = 2;
        counter->tasksLeft = 2;
        engine.AdvanceFrames(1);
    }
    ~MissionObjectTest() override { engine.Shutdown(); }
};

TEST_F(MissionObjectTest, LandingFlightFreezesAtTimeScaleZeroAndLandsExactlyAtFiftySeconds) {
    fo::GameObject* landing = engine.CreateObject("LandingPoint");
    landing->transform().SetPosition({10.0f, 0.0f, 0.0f});
    fo::GameObject* heli = engine.CreateObject("Heli");
    heli->SetActive(false);
    heli->transform().SetPosition({-40.0f, 40.0f, 0.0f});
    auto* flight = heli->AddComponent<LandingFlight>();
    flight->landingPoint = landing;
    heli->SetActive(true);
    engine.Advance(25.0, 0.02);
    const glm::vec3 halfway = heli->transform().Position();
    EXPECT_NEAR(halfway.x, -15.0f, 0.2f);
    EXPECT_NEAR(halfway.y, 20.0f, 0.2f);

    engine.SetTimeScale(0.0);
    // The frame that paused still shows the step timed before it.
    engine.AdvanceFrames(1, 0.02);
    const glm::vec3 paused = heli->transform().Position();
    engine.AdvanceFrames(100, 0.02);
    EXPECT_EQ(heli->transform().Position(), paused);
    EXPECT_FALSE(flight->reached());

    engine.SetTimeScale(1.0);
    engine.Advance(24.9, 0.02);
    EXPECT_FALSE(flight->reached());
    engine.Advance(0.2, 0.02);
    EXPECT_TRUE(flight->reached());
    EXPECT_EQ(heli->transform().Position(), glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(MissionObjectTest, TwoDetonationsInOneFrameGiveOneExplosionAfterTheDelay) {
    int explosions = 0;
    engine.templates().Add("TestBlast", [&explosions](fo::Engine& e) {
        ++explosions;
        return e.CreateObject("TestBlast");
    });
    fo::GameObject* object = engine.CreateObject("Bomb");
    object->AddComponent<fo::SphereCollider>();
    auto* bomb = object->AddComponent<RemoteBomb>();
    bomb->explosionTemplate = "TestBlast";
    engine.AdvanceFrames(1);
    EXPECT_TRUE(object->GetComponent<fo::SphereCollider>()->isTrigger());

    bomb->explode(bomb->DetonationDelay());
    bomb->detonate();
    engine.Advance(0.7, 0.02);
    EXPECT_EQ(explosions, 0);
    engine.Advance(0.2, 0.02);
    EXPECT_EQ(explosions, 1);
    engine.Advance(2.0, 0.02);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(engine.Find("Bomb"), nullptr);
}

TEST_F(MissionObjectTest, ATargetCountsItsTaskOnceAndOnlyRocketsBlowItApart) {
    fo::GameObject* object = engine.CreateObject("ArmyTruck");
    auto* truck = object->AddComponent<DestructibleTarget>(run);
    engine.AdvanceFrames(1);

    fo::kit::DamageInfo grenade;
    grenade.kind = fo::kit::DamageKind::Explosion;
    grenade.sourceName = "Grenade(Clone)";
    truck->ApplyDamage(grenade);
    fo::kit::DamageInfo bullet;
    bullet.sourceName = kRocketLauncherName;
    truck->ApplyDamage(bullet);
    EXPECT_FALSE(truck->blownApart());
    EXPECT_EQ(counter->tasksLeft, 2);

    fo::kit::DamageInfo rocket = grenade;
    rocket.sourceName = kRocketLauncherName;
    truck->ApplyDamage(rocket);
    EXPECT_FALSE(truck->BlowApart());
    truck->ApplyDamage(rocket);
    EXPECT_TRUE(truck->blownApart());
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(run->counters.tanksDestroyed, 1);
}

TEST_F(MissionObjectTest, AnExplosionWithTwoSoundsAlwaysPlaysTheSecond) {
    auto first = std::make_shared<fo::AudioClip>("Boom", 8000, std::vector<float>(80, 0.0f));
    auto second = std::make_shared<fo::AudioClip>("Boom", 8000, std::vector<float>(80, 0.0f));
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        engine.random().Seed(seed);
        fo::GameObject* object = engine.CreateObject("Blast");
        auto* source = object->AddComponent<fo::AudioSource>();
        auto* explosion = object->AddComponent<Explosion>();
        explosion->explodeSounds = {first, second};
        engine.AdvanceFrames(1);
        EXPECT_EQ(source->clip(), second);
        // The clip just played moves to the front.
        EXPECT_EQ(explosion->explodeSounds[0], second);
        EXPECT_GE(source->pitch(), 0.9f);
        EXPECT_LE(source->pitch(), 1.0f);
        engine.Destroy(object);
        engine.AdvanceFrames(1);
    }
}

}  // namespace
