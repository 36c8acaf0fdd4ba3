// The mission items the player reaches: the mission weapon locked while enemies stand (they
// are alerted and the banner says so for 2 s) and unlocked after, the documents counted once
// on re-entry, and the rescued hostage standing within his follow distance.

#include "core/Wallet.h"
#include "missions/EscapeHelicopter.h"
#include "missions/Hostage.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "missions/MissionWeaponPickup.h"
#include "missions/RotorSpinner.h"
#include "missions/SecretDocuments.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/pickups/WeaponPickup.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The trigger entry as the physics step would call it.
template <typename Item>
struct Reachable : Item {
    using Item::Item;
    using Item::OnTriggerEnter;
};

// Checks what happens when the player reaches a mission item, by calling the item's trigger
// handler directly with the player's collider instead of moving him into it. The fixture starts
// with one enemy standing and two tasks open, so an item begins locked, and a test opens it by
// setting enemiesLeft to 0. An accepted item lowers tasksLeft and may raise a counter in the
// shared LevelRun, while a refused one alerts the enemy registry and raises the banner. The
// helicopter fixture builds on this one, adding audio, rotors and a completion callback that show
// what boarding sets in motion.
class MissionPickupTest : public ::testing::Test {
protected:
    fo::LogCapture log;
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    std::shared_ptr<LevelRun> run = std::make_shared<LevelRun>();
    KillCounter* counter = nullptr;
    MissionBanner* banner = nullptr;
    fo::kit::EnemyRegistry* registry = nullptr;
    fo::GameObject* player = nullptr;
    fo::Collider* playerBody = nullptr;

    // The run is the meeting point: items receive only the run, and find the counter and the
    // banner through it. Both are therefore entered in it before any item is created.
    MissionPickupTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        // Auto-fire starts switched on, so a test can see whether an unlock turns it off.
        store.SetInt("Automatic", 1);
        registry = engine.CreateObject("EnemyRegistry")->AddComponent<fo::kit::EnemyRegistry>();
        fo::GameObject* runObject = engine.CreateObject("Run");
        counter = runObject->AddComponent<KillCounter>(run);
        run->killCounter = counter;
        counter->totalEnemies = counter->enemiesLeft = 1;
        counter->taskTotal = counter->tasksLeft = 2;
        banner = runObject->AddComponent<MissionBanner>(run);
        run->banner = banner;
        fo::GameObject* panel = engine.CreateObject("Banner");
        // The panel starts hidden, so a banner that is seen up was raised by the test or by an
        // item.
        panel->SetActive(false);
        banner->panel = panel;
        banner->messageText = engine.CreateObject("Text", panel)->AddComponent<fo::Text>();
        player = engine.CreateObject("Player");
        player->SetTag("Player");
        playerBody = player->AddComponent<fo::BoxCollider>();
        engine.AdvanceFrames(1);
    }
    // The engine goes down while the run and the store, which its components use, are still alive.
    ~MissionPickupTest() override { engine.Shutdown(); }

    bool BannerUp() const { return banner->panel->activeSelf(); }
    std::string BannerText() const { return banner->messageText->text(); }
};

// The alert lasts 2 s: the banner is still up at 1.9 s and down by 2.1 s. The end of the alert
// unlocks nothing, so the pickup stays disabled and no task is counted.
TEST_F(MissionPickupTest, AWeaponReachedWithAnEnemyLeftAlertsForTwoSecondsAndStaysLocked) {
    fo::GameObject* item = engine.CreateObject("Carbine");
    auto* pickup = item->AddComponent<fo::kit::WeaponPickup>();
    auto* weapon = item->AddComponent<Reachable<MissionWeaponPickup>>(run);
    engine.AdvanceFrames(1);
    // The pickup was not disabled by the test; the mission component on the same object has done
    // it by the end of the first frame.
    EXPECT_FALSE(pickup->enabled());

    weapon->OnTriggerEnter(*playerBody);
    EXPECT_TRUE(registry->huntPlayer());
    EXPECT_TRUE(BannerUp());
    EXPECT_EQ(BannerText(), "KILL ENEMIES FIRST THEY ARE ALERT NOW!");
    engine.Advance(1.9);
    EXPECT_TRUE(BannerUp());
    engine.Advance(0.2);
    EXPECT_FALSE(BannerUp());
    EXPECT_FALSE(weapon->unlocked());
    EXPECT_FALSE(pickup->enabled());
    EXPECT_NE(item->tag(), "Usable");
    EXPECT_EQ(counter->tasksLeft, 2);
}

TEST_F(MissionPickupTest, AWeaponReachedAfterTheLastEnemyUnlocksAndHandWeaponsTurnAutoFireOff) {
    struct Case {
        const char* name;
        int automaticAfter;
    };
    counter->enemiesLeft = 0;
    for (const Case c : {Case{"Remote", 0}, Case{"RPG", 0}, Case{"Carbine", 1}}) {
        SCOPED_TRACE(c.name);
        // The setting is put back on each pass. The Remote pass leaves it at 0, which would make
        // the RPG pass succeed without doing anything and the Carbine pass fail.
        store.SetInt("Automatic", 1);
        fo::GameObject* item = engine.CreateObject(c.name);
        auto* pickup = item->AddComponent<fo::kit::WeaponPickup>();
        auto* weapon = item->AddComponent<Reachable<MissionWeaponPickup>>(run);
        engine.AdvanceFrames(1);
        weapon->OnTriggerEnter(*playerBody);
        EXPECT_TRUE(weapon->unlocked());
        EXPECT_TRUE(pickup->enabled());
        EXPECT_EQ(item->tag(), "Usable");
        // The fallback of -1 matches neither expected value, so a missing key cannot pass for a
        // setting.
        EXPECT_EQ(store.GetInt("Automatic", -1), c.automaticAfter);
        EXPECT_FALSE(registry->huntPlayer());
    }
}

// Reaching the launcher only unlocks it; the rockets and the task come with the weaponPickupUsed
// event. They are booked as grenades, both in the wallet and under the store's PurchaseGrenade
// key.
TEST_F(MissionPickupTest, TheMissionLauncherComesWithItsRocketsOnce) {
    auto* events = engine.CreateObject("KitEvents")->AddComponent<fo::kit::KitEvents>();
    auto* wallet = engine.CreateObject("Wallet")->AddComponent<Wallet>();
    run->wallet = wallet;
    counter->enemiesLeft = 0;
    fo::GameObject* item = engine.CreateObject("RPG");
    auto* pickup = item->AddComponent<fo::kit::WeaponPickup>();
    auto* launcher = item->AddComponent<Reachable<MissionWeaponPickup>>(run);
    launcher->rockets = 3;
    engine.AdvanceFrames(1);
    ASSERT_EQ(wallet->grenades, 0);
    launcher->OnTriggerEnter(*playerBody);
    EXPECT_EQ(wallet->grenades, 0) << "not before it is taken";
    events->weaponPickupUsed.Invoke(*pickup);
    EXPECT_EQ(wallet->grenades, 3);
    EXPECT_EQ(store.GetInt("PurchaseGrenade"), 3);
    EXPECT_EQ(counter->tasksLeft, 1);
    // Repeating the event for the same pickup must change nothing: grenades stay at 3 instead of
    // 6, and tasksLeft stays at 1.
    events->weaponPickupUsed.Invoke(*pickup);
    EXPECT_EQ(wallet->grenades, 3);
    EXPECT_EQ(counter->tasksLeft, 1);
}

// The documents stay in the scene for a while after they are taken, so the player can enter the
// trigger again. At 0.5 s they still exist and must ignore him; by 1.1 s they are gone.
TEST_F(MissionPickupTest, DocumentsReenteredBeforeTheyGoCountOnce) {
    counter->enemiesLeft = 0;
    fo::GameObject* item = engine.CreateObject("SecretDocuments");
    auto* documents = item->AddComponent<Reachable<SecretDocuments>>(run);
    engine.AdvanceFrames(1);
    documents->OnTriggerEnter(*playerBody);
    engine.Advance(0.5);
    documents->OnTriggerEnter(*playerBody);
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(run->counters.documentsPicked, 1);
    engine.Advance(0.6);
    EXPECT_EQ(engine.Find("SecretDocuments"), nullptr);
}

TEST_F(MissionPickupTest, TheRescuedHostageStandsAtExactlyHisStopDistanceAndRunsOneStepFurther) {
    fo::GameObject* man = engine.CreateObject("Hostage");
    auto* hostage = man->AddComponent<Reachable<Hostage>>(run);
    hostage->stopDistance = 3.0f;
    engine.AdvanceFrames(1);
    // An enemy still stands, so this entry only raises the alert and its banner. It must not use
    // up the rescue, which succeeds on the next entry.
    hostage->OnTriggerEnter(*playerBody);
    EXPECT_FALSE(hostage->rescued());
    EXPECT_EQ(counter->tasksLeft, 2);

    counter->enemiesLeft = 0;
    // Waiting 2.1 s lets the alert's own timed hide pass. Otherwise it could take down the message
    // shown next, and the check after the rescue would fail for the wrong reason.
    engine.Advance(2.1);  // the alert's banner is down again
    banner->Show();       // the escape's message
    hostage->OnTriggerEnter(*playerBody);
    EXPECT_TRUE(hostage->rescued());
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(run->counters.hostagesRescued, 1);
    EXPECT_TRUE(BannerUp()) << "the first of two tasks: the level goes on";
    hostage->OnTriggerEnter(*playerBody);
    EXPECT_EQ(counter->tasksLeft, 1);

    // The hostage is at the origin, so the player's x is the distance between them. At exactly 3.0
    // he stands (state 1), and at 3.5 he runs (state 2), so the limit itself belongs to standing.
    player->transform().SetPosition({3.0f, 0.0f, 0.0f});
    engine.AdvanceFrames(1);
    EXPECT_EQ(hostage->animState(), 1);
    player->transform().SetPosition({3.5f, 0.0f, 0.0f});
    engine.AdvanceFrames(1);
    EXPECT_EQ(hostage->animState(), 2);
}

// Here the hostage really walks, which takes a navigation mesh built from the static box
// colliders. The mesh source refers to the local physics world, so that world is declared first
// and outlives the mesh.
TEST_F(MissionPickupTest, TheRescuedHostageFollowsAndStopsShortOfThePlayer) {
    fo::PhysicsWorld physics;
    physics.Install(engine);
    fo::NavMesh navMesh;
    navMesh.SetSource([&physics] {
        std::vector<fo::NavMeshBox> boxes;
        for (fo::BoxCollider* box : physics.StaticBoxColliders()) {
            boxes.push_back({box->WorldCentre(), box->WorldRotation(), box->WorldSize()});
        }
        return boxes;
    });
    navMesh.Install(engine);
    playerBody->SetTrigger(true);  // not an obstacle of the mesh
    fo::GameObject* ground = engine.CreateObject("Ground");
    // The ground box is 1 high and centred at -0.5, so its top lies at height 0, where both
    // figures stand. It reaches from -20 to 20, well beyond their places at x = -8 and x = 8.
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<fo::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    player->transform().SetPosition({8.0f, 0.0f, 0.0f});
    fo::GameObject* man = engine.CreateObject("Hostage");
    man->transform().SetPosition({-8.0f, 0.0f, 0.0f});
    man->AddComponent<fo::NavMeshAgent>();
    auto* hostage = man->AddComponent<Reachable<Hostage>>(run);
    hostage->stopDistance = 3.0f;
    // The colliders and the agent come alive in this frame; the mesh is built after it and before
    // the rescue sets him walking.
    engine.AdvanceFrames(1, 0.02);
    ASSERT_TRUE(navMesh.Rebuild());
    counter->enemiesLeft = 0;
    hostage->OnTriggerEnter(*playerBody);
    ASSERT_TRUE(hostage->rescued());

    // The smallest distance over the whole walk is kept, so running too close and backing off
    // again would still show. The start value lies above the first gap of 16.
    float closest = 100.0f;
    // 600 frames of 0.02 s give him 12 s to close the gap from 16 to 3.
    for (int frame = 0; frame < 600; ++frame) {
        engine.AdvanceFrames(1, 0.02);
        closest = std::min(
            closest, glm::distance(man->transform().Position(), player->transform().Position()));
    }
    EXPECT_LE(closest, 3.0f) << "he came to the player";
    EXPECT_GT(closest, 2.0f) << "and stopped at his follow distance";
    EXPECT_EQ(hostage->animState(), 1);
    // Teardown reverses the setup: the engine's objects go first, then the mesh, then the physics
    // world it reads from.
    engine.Shutdown();
    navMesh.Uninstall(engine);
    physics.Uninstall(engine);
}

// The escape helicopter of a two-task level (16: the hostage, then the escape), boarded
// first as the open first task and then, on a fresh run, as the last one.
class EscapeHelicopterTest : public MissionPickupTest {
protected:
    // The audio system is built on the backend, so the backend has to be declared first.
    fo::HeadlessAudioBackend audioBackend{clock};
    fo::AudioSystem audio{audioBackend};
    int completed = 0;
    fo::GameObject* heli = nullptr;
    Reachable<EscapeHelicopter>* escape = nullptr;
    std::vector<RotorSpinner*> spinners;

    EscapeHelicopterTest() {
        audio.Install(engine);
        // The callback stands in for the end of the level and counts its calls, so completing
        // twice would show as 2.
        run->levelComplete = [this] { ++completed; };
        counter->enemiesLeft = 0;
        heli = engine.CreateObject("EscapeHelicopter");
        auto* sound = heli->AddComponent<fo::AudioSource>();
        // Play on awake is switched off so that a playing source can only mean that boarding
        // started it. The clip holds 8000 samples at 8000 Hz, one second, and loops.
        sound->SetPlayOnAwake(false);
        sound->SetLoop(true);
        sound->SetClip(
            std::make_shared<fo::AudioClip>("Rotor", 8000, std::vector<float>(8000, 0.1f)));
        escape = heli->AddComponent<Reachable<EscapeHelicopter>>(run);
        for (const char* name : {"LargePropeller", "SmallPropeller"}) {
            fo::GameObject* rotor = engine.CreateObject(name, heli);
            auto* spinner = rotor->AddComponent<RotorSpinner>();
            // The spinners start disabled for the same reason: finding them enabled later proves
            // that boarding did it.
            spinner->SetEnabled(false);
            spinners.push_back(spinner);
        }
        escape->largePropeller = &spinners[0]->gameObject();
        escape->smallPropeller = &spinners[1]->gameObject();
        fo::GameObject* arrow = engine.CreateObject("PointArrow", heli);
        escape->pointArrow = arrow;
        engine.AdvanceFrames(1);
        // The banner is raised in advance, so each test can see whether boarding leaves it up or
        // hides it.
        banner->Show();
    }
    ~EscapeHelicopterTest() override {
        // These audio members are destroyed before the base destructor runs, so its Shutdown would
        // come too late for them. The engine is therefore stopped here, while the audio system is
        // alive, and only then is the system uninstalled.
        engine.Shutdown();
        audio.Uninstall();
    }
    fo::AudioSource* Sound() const { return heli->GetComponent<fo::AudioSource>(); }
};

TEST_F(EscapeHelicopterTest, BoardingCountsTheTaskOnceAndStartsTheHelicopter) {
    fo::GameObject* stranger = engine.CreateObject("Soldier");
    // The soldier's object carries no Player tag, so his collider is turned away and the task
    // stays open for the real boarding below.
    escape->OnTriggerEnter(*stranger->AddComponent<fo::BoxCollider>());
    EXPECT_FALSE(escape->boarded()) << "only the player boards";
    EXPECT_EQ(counter->tasksLeft, 2);

    escape->OnTriggerEnter(*playerBody);
    EXPECT_TRUE(escape->boarded());
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(run->counters.helicopterEscapes, 1);
    EXPECT_TRUE(spinners[0]->enabled());
    EXPECT_TRUE(spinners[1]->enabled());
    EXPECT_TRUE(Sound()->isPlaying());
    EXPECT_FALSE(escape->pointArrow->activeSelf());

    // Entering again after boarding changes neither the open tasks nor the escape count.
    escape->OnTriggerEnter(*playerBody);
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(run->counters.helicopterEscapes, 1);
}

// Boarding takes tasksLeft from 2 to 1. As one task is still open, the completion callback stays
// silent and the banner keeps its message.
TEST_F(EscapeHelicopterTest, AsTheFirstOfTwoTasksTheLevelStaysOpenAndTheBannerUp) {
    escape->OnTriggerEnter(*playerBody);
    EXPECT_EQ(counter->tasksLeft, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(BannerUp());
}

TEST_F(EscapeHelicopterTest, AsTheLastTaskItHidesTheBannerAndCompletesTheLevel) {
    // With one task left, boarding brings the count to 0, and that is what triggers the callback
    // and hides the banner.
    counter->tasksLeft = 1;  // the hostage is out already
    escape->OnTriggerEnter(*playerBody);
    EXPECT_EQ(counter->tasksLeft, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(BannerUp());
}

}  // namespace
