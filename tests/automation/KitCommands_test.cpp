/*
 * Runs scripts that walk, aim, shoot and deal damage in a small scene with physics, touch input,
 * one player and one soldier. A death reaches the script through the store: the soldier's listener
 * adds one to SoldierDeaths, and "expect store" reads it. Loading the scene again restores player
 * and soldier, but the store keeps its count for the whole test.
 */
#include "automation/Driver.h"
#include "controls/InputControl.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierFactory.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/player/PlayerRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemoryStore.h"
#include "platform/touchinput/TouchInput.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fo::automation {
namespace {

// A firing range: ground, the player at the origin looking down +Z, one soldier 15 m ahead
// whose death counts into the store.
void BuildRange(Engine& e) {
    GameObject* ground = e.CreateObject("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    // The box is 1 m thick, so a centre at -0.5 puts its top at height 0, where the player stands.
    ground->transform().SetPosition({0, -0.5f, 0});
    e.CreateObject("KitEvents")->AddComponent<kit::KitEvents>();

    kit::PlayerRigOptions options;
    kit::PlayerRig rig = kit::BuildPlayerRig(e, options);
    rig.root->AddComponent<InputControl>();

    GameObject* soldier = kit::SoldierFactory::Build(e);
    soldier->transform().SetPosition({0, 0, 15});
    // Half a turn about Y makes the soldier face back down the range towards the player.
    soldier->transform().SetEulerAngles({0, 180, 0});
    soldier->GetComponent<kit::Soldier>()->onDeath.AddListener([&e] {
        // The store is fetched at the moment of death, and a missing count reads as 0, so the
        // first death writes 1.
        auto* store = e.services().Get<KeyValueStore>();
        store->SetInt("SoldierDeaths", store->GetInt("SoldierDeaths") + 1);
    });
}

class KitCommandsTest : public ::testing::Test {
protected:
    KitCommandsTest() {
        engine.services().Provide<KeyValueStore>(&store);
        physics.Install(engine);
        engine.scenes().Add(1, "Range", BuildRange);
    }
    ~KitCommandsTest() override {
        // The engine shuts down while physics is still installed, so that scene objects with
        // colliders do not outlive the world they belong to.
        engine.Shutdown();
        physics.Uninstall(engine);
    }

    int Run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        return driver.Run(in);
    }

    LogCapture quiet;
    DeterministicClock clock;
    MemoryStore store;
    PhysicsWorld physics;
    Engine engine{clock};
    std::unique_ptr<touch::TouchInput> input = touch::TouchInput::Install(engine);
    std::ostringstream out;
    Driver driver{engine, out, false};
};

TEST_F(KitCommandsTest, PlayerWalksToASoldierAndShootsItDeadOnce) {
    // Moving the stick back to 0 stops the walk before aiming. The death count is checked twice, 3
    // seconds apart, so a soldier that reported its death again later would be caught.
    EXPECT_EQ(Run("scene Range\n"
                  "input \"Joystick Move Y\" 1\n"
                  "advance 1.5\n"
                  "input \"Joystick Move Y\" 0\n"
                  "frames 2\n"
                  "aim-at Soldier/Torso\n"
                  "fire 4\n"
                  "expect store SoldierDeaths 1\n"
                  "advance 3\n"
                  "expect store SoldierDeaths 1\n"
                  "expect player-hp > 0\n"),
              0)
        << out.str();
    kit::Player* player = engine.FindObjectOfType<kit::Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->transform().Position().z, 3.0f) << "the stick walked the player forward";
}

TEST_F(KitCommandsTest, DamageKillAndHitPointExpectations) {
    // The player starts with 100 hit points, so 30 damage leaves exactly 70, which also satisfies
    // the "< 71" check.
    EXPECT_EQ(Run("scene Range\n"
                  "damage-player 30\n"
                  "expect player-hp == 70\n"
                  "expect player-hp < 71\n"
                  "kill Soldier/Head\n"
                  "expect store SoldierDeaths 1\n"),
              0)
        << out.str();
    // The reloaded scene has a fresh player, so the message says 100 and not 70. Of the lines
    // after it, the unknown operator and the unknown axis are malformed and give 2, while "kill
    // Ground" names a real object that cannot be hurt and gives 1.
    EXPECT_EQ(Run("scene Range\nexpect player-hp >= 101\n"), 1);
    EXPECT_NE(out.str().find("the player has 100 hit points"), std::string::npos) << out.str();
    EXPECT_EQ(Run("scene Range\nexpect player-hp ~ 3\n"), 2);
    EXPECT_EQ(Run("scene Range\ninput \"No Such Axis\" 1\n"), 2);
    EXPECT_EQ(Run("scene Range\nkill Ground\n"), 1) << "the ground takes no damage";
}

TEST_F(KitCommandsTest, NumbersThePlayerCannotUseAreMalformed) {
    ASSERT_EQ(Run("scene Range\n"), 0) << out.str();
    // Taken after the scene has loaded, so frames spent on loading do not count against the
    // malformed lines.
    const std::int64_t frame = engine.time().frameCount;
    for (const char* line :
         {"fire nan", "fire inf", "fire 0", "fire 1e30", "damage-player nan", "damage-player -1",
          "damage-player 1e300", "player-pos nan 0 0", "player-pos 0 inf 0", "input Fire nan",
          "expect player-hp == nan", "expect player-hp ~ 3", "tap nan 0"}) {
        EXPECT_EQ(Run(std::string(line) + "\n"), 2) << line << "\n" << out.str();
    }
    EXPECT_EQ(engine.time().frameCount, frame) << "no malformed line may run a frame";
    // Full health shows that none of the rejected damage-player lines had an effect.
    EXPECT_EQ(Run("expect player-hp == 100\n"), 0) << out.str();
}

}  // namespace
}  // namespace fo::automation
