// Mission objects on the deterministic clock: the escape helicopter's landing flight, the
// remote bomb's single explosion, the demolition target counted once, and the explosion's
// choice of sound.

#include "missions/DestructibleTarget.h"
#include "missions/Explosion.h"
#include "missions/KillCounter.h"
#include "missions/LandingFlight.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "missions/RemoteBomb.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierFactory.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/world/ExplosiveObject.h"
#include "platform/fpskit/world/WorldPropFactory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives mission components on an engine whose clock moves only when it is told to, so delays and
// flights can be checked to a fraction of a second. Each test builds its objects in code, advances
// the engine so that the components come alive, then deals damage or sets off a blast by hand. The
// effects are read from the components themselves, from the shared LevelRun and from the
// KillCounter, which starts with two open tasks so that a single count can be told from a double
// one. Tests that need physics install their own world and shut the engine down before that world
// goes.
class MissionObjectTest : public ::testing::Test {
protected:
    fo::LogCapture log;
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    std::shared_ptr<LevelRun> run = std::make_shared<LevelRun>();
    KillCounter* counter = nullptr;

    // The engine is built on the clock and is handed the store's address, so both are declared
    // before it and outlive it. The counter is created with the run and then entered in it, so a
    // target that is given only the run can still reach the counter.
    MissionObjectTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        counter = engine.CreateObject("Counter")->AddComponent<KillCounter>(run);
        run->killCounter = counter;
        counter->taskTotal = 2;
        counter->tasksLeft = 2;
        engine.AdvanceFrames(1);
    }
    // Member destructors run after this body, so the engine shuts down while the run, the store
    // and the clock still exist.
    ~MissionObjectTest() override { engine.Shutdown(); }
};

// The flight covers (-40, 40, 0) to (10, 0, 0) in 50 s at an even pace. After 25 s half of each
// distance is done: x = -40 + 25 = -15 and y = 40 - 20 = 20.
TEST_F(MissionObjectTest, LandingFlightFreezesAtTimeScaleZeroAndLandsExactlyAtFiftySeconds) {
    fo::GameObject* landing = engine.CreateObject("LandingPoint");
    landing->transform().SetPosition({10.0f, 0.0f, 0.0f});
    fo::GameObject* heli = engine.CreateObject("Heli");
    // The helicopter stays inactive until its start position and landing point are set, so the
    // flight comes alive with both in place.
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
    // The reference position is taken after the pausing frame. Taken before it, the last timed
    // step would look like movement during the pause.
    const glm::vec3 paused = heli->transform().Position();
    engine.AdvanceFrames(100, 0.02);
    EXPECT_EQ(heli->transform().Position(), paused);
    EXPECT_FALSE(flight->reached());

    engine.SetTimeScale(1.0);
    // Flight time now stands near 49.9 s, just short of landing; the next 0.2 s carries it past
    // 50. The 2 s of paused frames must not count, or he flight would already have ended here.
    engine.Advance(24.9, 0.02);
    EXPECT_FALSE(flight->reached());
    engine.Advance(0.2, 0.02);
    EXPECT_TRUE(flight->reached());
    // This is an exact comparison, so the flight has to end on the landing point itself and not
    // merely close to it.
    EXPECT_EQ(heli->transform().Position(), glm::vec3(10.0f, 0.0f, 0.0f));
}

// Both ways of setting off the bomb are used before any frame runs. The template's factory counts
// how often a blast is spawned, so a second one shows even if it comes later.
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
    // The test leaves the collider solid; it is the bomb that has turned it into a trigger by the
    // end of its first frame.
    EXPECT_TRUE(object->GetComponent<fo::SphereCollider>()->isTrigger());

    bomb->explode(bomb->DetonationDelay());
    bomb->detonate();
    // The two checks bracket the delay: nothing has gone off at 0.7 s, and one blast has by 0.9 s.
    // The further 2 s would expose a second detonation that was only queued behind the first.
    engine.Advance(0.7, 0.02);
    EXPECT_EQ(explosions, 0);
    engine.Advance(0.2, 0.02);
    EXPECT_EQ(explosions, 1);
    engine.Advance(2.0, 0.02);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(engine.Find("Bomb"), nullptr);
}

// A rocket is recognised by two things together, the damage kind and the source name. The grenade
// has the right kind but the wrong name, the bullet the right name but not the kind, and neither
// one counts.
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
    // The rocket has already done the work, so a direct call reports false. With the second rocket
    // that makes three attempts for one task, taking tasksLeft from 2 to 1.
    EXPECT_FALSE(truck->BlowApart());
    truck->ApplyDamage(rocket);
    EXPECT_TRUE(truck->blownApart());
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(run->counters.tanksDestroyed, 1);
}

// The collider and the Exploder tag are set up for the blast, which has to find the tank in the
// physics world. The rockets are passed straight to ApplyDamage and need neither.
TEST_F(MissionObjectTest, TheTankShrugsOffRocketsAndFallsToTheBombsBlast) {
    fo::PhysicsWorld physics;
    physics.Install(engine);
    fo::GameObject* object = engine.CreateObject("ArmyTank");
    object->SetTag("Exploder");
    object->AddComponent<fo::BoxCollider>()->SetSize({3.0f, 2.0f, 6.0f});
    auto* tank = object->AddComponent<DestructibleTarget>(run);
    tank->rocketsBlowApart = false;
    engine.AdvanceFrames(1, 0.02);

    fo::kit::DamageInfo rocket;
    rocket.kind = fo::kit::DamageKind::Explosion;
    rocket.sourceName = kRocketLauncherName;
    for (int hit = 0; hit < 3; ++hit) {
        tank->ApplyDamage(rocket);
    }
    EXPECT_FALSE(tank->blownApart());
    EXPECT_EQ(counter->tasksLeft, 2);

    // The blast is created at the origin, where the tank also stands, and does its work within a
    // single frame. It succeeds although rocketsBlowApart is false, so that switch does not cover
    // blasts.
    engine.CreateObject("Blast")->AddComponent<Explosion>();
    engine.AdvanceFrames(1, 0.02);
    EXPECT_TRUE(tank->blownApart());
    EXPECT_EQ(counter->tasksLeft, 1);
    // The physics world is a local and dies before the fixture's destructor runs, so the engine
    // must be shut down here first. The fixture then calls Shutdown a second time.
    engine.Shutdown();
    physics.Uninstall(engine);
}

// The hint borrows the banner for kResistMessageSeconds and then puts back what it found, both the
// text and whether the panel was up. The truck's hit covers a panel that was up, the tank's one
// that was down.
TEST_F(MissionObjectTest, AHitThatLeavesATargetStandingSaysWhatItTakes) {
    auto* banner = engine.CreateObject("Banner")->AddComponent<MissionBanner>(run);
    run->banner = banner;
    fo::GameObject* panel = engine.CreateObject("BannerPanel");
    banner->panel = panel;
    banner->messageText = engine.CreateObject("Text", panel)->AddComponent<fo::Text>();
    banner->messageText->SetText("Hi Find Army Truck & Shoot It Before Time Out");
    auto* truck = engine.CreateObject("ArmyTruck")->AddComponent<DestructibleTarget>(run);
    auto* tank = engine.CreateObject("ArmyTank")->AddComponent<DestructibleTarget>(run);
    tank->rocketsBlowApart = false;
    engine.AdvanceFrames(1, 0.02);

    fo::kit::DamageInfo bullet;
    bullet.sourceName = "Rifle";
    truck->ApplyDamage(bullet);  // a soldier's stray round
    EXPECT_EQ(banner->messageText->text(), "Hi Find Army Truck & Shoot It Before Time Out");
    bullet.sourceName = "Pistol";
    bullet.fromPlayer = true;
    truck->ApplyDamage(bullet);
    EXPECT_EQ(banner->messageText->text(), kTruckResistMessage);
    EXPECT_TRUE(panel->activeSelf());
    engine.Advance(kResistMessageSeconds + 0.1, 0.02);
    EXPECT_EQ(banner->messageText->text(), "Hi Find Army Truck & Shoot It Before Time Out")
        << "the task's message comes back";
    EXPECT_TRUE(panel->activeSelf());

    // Lowering the panel first makes the hint raise it, so the later check can tell restoring the
    // old state from leaving the panel alone.
    panel->SetActive(false);
    fo::kit::DamageInfo rocket;
    rocket.kind = fo::kit::DamageKind::Explosion;
    rocket.sourceName = kRocketLauncherName;
    rocket.fromPlayer = true;
    tank->ApplyDamage(rocket);
    EXPECT_EQ(banner->messageText->text(), kTankResistMessage);
    EXPECT_TRUE(panel->activeSelf());
    engine.Advance(kResistMessageSeconds + 0.1, 0.02);
    EXPECT_FALSE(panel->activeSelf()) << "a banner that was down goes down again";
    EXPECT_FALSE(tank->blownApart());
}

// With {first, second} the pick passes over the front entry, which leaves index 1 whatever the
// seed. The clips share a name and content, so they are told apart by pointer.
TEST_F(MissionObjectTest, AnExplosionWithTwoSoundsAlwaysPlaysTheSecond) {
    auto first = std::make_shared<fo::AudioClip>("Boom", 8000, std::vector<float>(80, 0.0f));
    auto second = std::make_shared<fo::AudioClip>("Boom", 8000, std::vector<float>(80, 0.0f));
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        engine.random().Seed(seed);
        // Each seed gets a new object with the list in its starting order, because playing
        // reorders the list and a reused one would begin with second in front.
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

// Everything stands about 2 to 2.8 units from the origin, where both blasts are created. The
// second blast must hurt the soldiers again but must not count the tank again.
TEST_F(MissionObjectTest, AnExplosionBlowsTheTankApartOnceHurtsEnemiesAndOnlyPushesTheRest) {
    fo::PhysicsWorld physics;
    physics.Install(engine);
    fo::GameObject* tank = engine.CreateObject("ArmyTank");
    tank->SetTag("Exploder");
    tank->transform().SetPosition({2.0f, 0.0f, 0.0f});
    tank->AddComponent<fo::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    auto* target = tank->AddComponent<DestructibleTarget>(run);
    fo::kit::SoldierSettings tough;
    // The hit points are set high so that both soldiers outlive two blasts and the loss can be
    // read as a plain difference.
    tough.hitPoints = 5000.0f;
    std::vector<fo::kit::Soldier*> enemies;
    for (float x : {-2.0f, 0.0f}) {
        fo::GameObject* man = fo::kit::SoldierFactory::Build(engine, tough);
        man->transform().SetPosition({x, 0.0f, 2.0f});
        enemies.push_back(man->GetComponent<fo::kit::Soldier>());
    }
    fo::GameObject* crate = engine.CreateObject("Crate");
    crate->transform().SetPosition({0.0f, 0.5f, -2.0f});
    crate->AddComponent<fo::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    auto* body = crate->AddComponent<fo::Rigidbody>();
    engine.AdvanceFrames(2, 0.02);
    const float before = enemies[0]->hitPoints;

    for (int blast = 0; blast < 2; ++blast) {
        fo::GameObject* object = engine.CreateObject("Blast");
        object->AddComponent<Explosion>();
        engine.AdvanceFrames(1, 0.02);
    }
    EXPECT_TRUE(target->blownApart());
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(run->counters.tanksDestroyed, 1);
    for (fo::kit::Soldier* enemy : enemies) {
        // Two blasts, each through at least the soldier's own handler.
        EXPECT_LE(enemy->hitPoints, before - 300.0f);
    }
    EXPECT_GT(glm::length(body->velocity()), 0.0f);
    engine.Shutdown();
    physics.Uninstall(engine);
}

TEST_F(MissionObjectTest, TheBombsBlastHurtsThePlayerAndSetsOffBarrelsInItsRadius) {
    fo::PhysicsWorld physics;
    physics.Install(engine);
    fo::GameObject* man = engine.CreateObject("Player");
    man->SetTag("Player");
    man->transform().SetPosition({0.0f, 0.0f, 4.0f});
    man->AddComponent<fo::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
    auto* hero = man->AddComponent<fo::kit::Player>();
    hero->maxHitPoints = hero->hitPoints = 1000.0f;
    fo::GameObject* near = fo::kit::WorldPropFactory::BuildBarrel(engine, {}, nullptr, "Near");
    near->transform().SetPosition({0.0f, 0.0f, -4.0f});  // its own blast misses him
    fo::GameObject* far = fo::kit::WorldPropFactory::BuildBarrel(engine, {}, nullptr, "Far");
    far->transform().SetPosition({-30.0f, 0.0f, 0.0f});
    engine.AdvanceFrames(2, 0.02);

    // The barrel's object is destroyed during the test, so it is watched through a Ref, which
    // tests false once its target is gone.
    fo::Ref<fo::kit::ExplosiveObject> nearBarrel(near->GetComponent<fo::kit::ExplosiveObject>());
    ASSERT_TRUE(nearBarrel);
    // The barrel is given a second on its own first, so that its later end can only be put down to
    // the blast.
    engine.Advance(1.0, 0.02);
    ASSERT_NE(engine.Find("Near"), nullptr);
    engine.CreateObject("Blast")->AddComponent<Explosion>();  // radius 5 at the origin
    engine.AdvanceFrames(1, 0.02);
    // The player stands 4 units from the blast and loses 150 once. The reading is taken after one
    // frame, before the near barrel goes up.
    EXPECT_FLOAT_EQ(hero->hitPoints, 1000.0f - 150.0f);
    engine.Advance(1.0, 0.02);  // a barrel goes up a moment after it is hit
    // This holds in both good outcomes: the Ref is empty because the barrel is gone, or the barrel
    // is still there and has exploded.
    EXPECT_FALSE(nearBarrel && !nearBarrel->exploded());
    EXPECT_EQ(engine.Find("Near"), nullptr) << "the barrel went up";
    EXPECT_FALSE(far->GetComponent<fo::kit::ExplosiveObject>()->exploded());
    engine.Shutdown();
    physics.Uninstall(engine);
}

}  // namespace
