/*
 * Checks how InputControl turns stick, buttons and the aim ray into the fields the player reads.
 * One group of tests drives whole frames: it sets the fire mode in the store, puts input on the
 * rig or colliders ahead of the player, runs Frames and reads the fields. The AimTable group skips
 * physics and passes hits straight to OnAimRay, which isolates the choice between start, stop and
 * leave alone. The last tests advance game time to check the delayed switch back to automatic
 * fire.
 */
#include "controls/AimTarget.h"
#include "controls/ControlsFixture.h"
#include "platform/fpskit/enemies/BodyPart.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponCatalog.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/fpskit/world/ExplosiveObject.h"
#include "platform/touchinput/InputNames.h"

#include <gmock/gmock.h>

#include <vector>

namespace controls::test {
namespace {

namespace touch = fo::touch;

// ---- the movement stick's dead zone -------------------------------------------------------

struct DeadZoneCase {
    glm::vec2 stick;
    float length;  // of moveInput, with the dead zone 0.2
};

TEST(DeadZone, ShapesTheStickRadially) {
    // A diagonal whose length is 0.6, though each axis is only about 0.424. Shaping the axes one
    // by one would give a different length from the straight 0.6 case; both must come out at 0.5.
    const float d = 0.6f / std::sqrt(2.0f);
    const DeadZoneCase cases[] = {
        {{0.1f, 0.0f}, 0.0f},  {{0.0f, 0.19f}, 0.0f}, {{0.6f, 0.0f}, 0.5f}, {{d, d}, 0.5f},
        {{0.0f, -1.0f}, 1.0f}, {{0.2f, 0.0f}, 0.0f},  {{0.0f, 0.0f}, 0.0f},
    };
    for (const DeadZoneCase& c : cases) {
        const glm::vec2 out = InputControl::ApplyDeadZone(c.stick, 0.2f);
        EXPECT_NEAR(glm::length(out), c.length, 1e-5f) << c.stick.x << "," << c.stick.y;
        if (c.length > 0.0f) {  // the direction is kept
            EXPECT_NEAR(glm::dot(glm::normalize(out), glm::normalize(c.stick)), 1.0f, 1e-5f);
        }
    }
    // A zone of 1 leaves no range to rescale, 1 - 1 = 0, so the result must be a plain zero and
    // not a division by zero.
    EXPECT_EQ(InputControl::ApplyDeadZone({1.0f, 0.0f}, 1.0f), glm::vec2(0.0f));
}

TEST_F(ControlsTest, StickReadsThroughTheDeadZoneIntoTheMoveFields) {
    SpawnPlayer();
    rig->SetAxis(touch::kJoystickMoveX, 0.6f);
    Frames(30);  // the smoothed stick settles
    EXPECT_NEAR(input->moveX, 0.5f, 1e-5f);
    EXPECT_EQ(input->moveY, 0.0f);
    EXPECT_NEAR(glm::length(input->moveInput), 0.5f, 1e-5f);

    // 0.1 is inside the dead zone, so the move must return to exactly zero, not just to a small
    // value.
    rig->SetAxis(touch::kJoystickMoveX, 0.1f);
    Frames(30);
    EXPECT_EQ(input->moveInput, glm::vec2(0.0f));
}

// Hold fields follow the button for as long as it is down, press fields are true only in the frame
// it goes down, and look deltas are used up by one frame. The zoom button feeds both a hold and a
// press field.
TEST_F(ControlsTest, ButtonsAndLookAreReadEveryFrame) {
    SpawnPlayer();
    rig->SetButton(touch::kSprint, true);
    rig->SetButton(touch::kZoom, true);
    rig->SetButton(touch::kSelectNextWeapon, true);
    rig->AddAxisDelta(touch::kMouseX, 4.0f);
    rig->AddAxisDelta(touch::kMouseY, -2.0f);
    Frames(1);
    EXPECT_TRUE(input->sprintHold);
    EXPECT_TRUE(input->zoomHold);
    EXPECT_TRUE(input->zoomPress);
    EXPECT_TRUE(input->selectNextPress);
    EXPECT_FALSE(input->selectPrevPress);
    EXPECT_EQ(input->lookX, 4.0f);
    EXPECT_EQ(input->lookY, -2.0f);
    // No button was released and no delta added, so whatever changes in this frame comes from the
    // passage of one frame alone.
    Frames(1);
    EXPECT_TRUE(input->zoomHold);
    EXPECT_FALSE(input->zoomPress);
    EXPECT_FALSE(input->selectNextPress);
    EXPECT_EQ(input->lookX, 0.0f);
}

// ---- manual fire ------------------------------------------------------------------------

TEST_F(ControlsTest, ManualModeFiresWhileFireIsHeld) {
    SetAutomatic(0);
    SpawnPlayer();
    rig->SetButton(touch::kFire, true);
    rig->SetButton(touch::kFireMode, true);
    Frames(1);
    EXPECT_TRUE(input->fireHold);
    EXPECT_TRUE(input->firePress);
    EXPECT_TRUE(input->fireModePress);
    Frames(1);
    EXPECT_TRUE(input->fireHold);
    EXPECT_FALSE(input->firePress);
    EXPECT_FALSE(input->fireModePress);
    rig->SetButton(touch::kFire, false);
    Frames(1);
    EXPECT_FALSE(input->fireHold);
}

// An explosive in the crosshair would start fire in automatic mode; in manual mode the same hit
// must leave both fire fields false.
TEST_F(ControlsTest, ManualModeAimCheckNeverStartsFiring) {
    SetAutomatic(0);
    SpawnPlayer();
    Ahead("Barrel", 10, fo::Layer::kDefault)->AddComponent<fo::kit::ExplosiveObject>();
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1);
        EXPECT_FALSE(input->fireHold) << frame;
        EXPECT_FALSE(input->firePress) << frame;
    }
    // Proves the ray really reached the barrel; without this the checks above would also pass if
    // nothing had been hit.
    ASSERT_TRUE(player->lastAimHit());
    EXPECT_EQ(player->lastAimHit()->gameObject->name(), "Barrel");
}

// ---- automatic fire: the aim check on the real aim ray -------------------------------------

TEST_F(ControlsTest, AutomaticFireStartsOnAnEnemyAndGoesOnIntoTheSky) {
    // Set before SpawnPlayer, which already runs a frame.
    SetAutomatic(1);
    SpawnPlayer();
    rig->SetButton(touch::kFire, false);
    fo::GameObject* enemy = Ahead("Torso", 10, fo::Layer::kEnemy);
    enemy->AddComponent<fo::kit::BodyPart>();
    Frames(1);
    EXPECT_TRUE(input->fireHold);
    EXPECT_TRUE(input->firePress);

    // With the only collider inactive the ray hits nothing, and no hit keeps the last state.
    // firePress stays true along with fireHold here, unlike the single-frame press of manual mode.
    enemy->SetActive(false);  // the crosshair moves to the sky
    Frames(5);
    EXPECT_FALSE(player->lastAimHit());
    EXPECT_TRUE(input->fireHold);
    EXPECT_TRUE(input->firePress);

    // A plain object is a hit without a target, which stops fire where empty sky didn't.
    Ahead("Wall", 20, fo::Layer::kDefault);
    Frames(1);
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->firePress);
}

struct HelicopterHull : fo::Component, AttackHelicopterTarget {};

// The selected weapon's effectiveRange limits fire at enemies but not at helicopters. Targets
// stand at 60, 20 and 45 units against a range of 30.
TEST_F(ControlsTest, AutomaticFireOpensUpOnlyWithinTheWeaponsEffectiveRange) {
    SetAutomatic(1);
    fo::GameObject* kit = engine.CreateObject("Weapons");
    auto* inventory = kit->AddComponent<fo::kit::WeaponInventory>();
    fo::kit::WeaponSettings rifle;
    rifle.name = "AssaultRifle";
    rifle.owned = true;
    rifle.effectiveRange = 30.0f;
    inventory->weaponOrder.emplace_back(fo::kit::AddWeapon(*kit, rifle));
    // The range limit under test comes from the selected weapon, so a failed selection would make
    // the later checks meaningless.
    ASSERT_TRUE(inventory->Select(0));
    SpawnPlayer();
    rig->SetButton(touch::kFire, false);
    fo::GameObject* far = Ahead("FarTorso", 60, fo::Layer::kEnemy);
    far->AddComponent<fo::kit::BodyPart>();
    Frames(1);
    ASSERT_TRUE(player->lastAimHit());
    EXPECT_FALSE(input->fireHold) << "60 m is beyond the rifle's 30 m";
    EXPECT_FALSE(input->firePress);

    // Stands on the same line in front of the far torso, so the ray meets it first; the far one
    // stays active behind it.
    fo::GameObject* near = Ahead("NearTorso", 20, fo::Layer::kEnemy);
    near->AddComponent<fo::kit::BodyPart>();
    Frames(1);
    EXPECT_TRUE(input->fireHold);
    EXPECT_TRUE(input->firePress);
    // The ray now reaches the far torso again. An enemy out of range therefore stops fire that is
    // already running, and isn't treated like an empty sky.
    near->SetActive(false);
    Frames(1);
    EXPECT_FALSE(input->fireHold) << "out of reach again: fire stops";

    far->SetActive(false);
    fo::GameObject* heli = Ahead("Heli", 45, fo::Layer::kAircraft);
    heli->AddComponent<HelicopterHull>();
    Frames(1);
    EXPECT_TRUE(input->fireHold) << "a helicopter hovering beyond the range is still fought";
}

// Nothing stands ahead, so a true fire field could only have come from the held button.
TEST_F(ControlsTest, AutomaticModeIgnoresTheFireButton) {
    SetAutomatic(1);
    SpawnPlayer();
    rig->SetButton(touch::kFire, true);
    Frames(3);
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->firePress);
}

// The barrel is on the default layer, where a plain wall stops fire; its ExplosiveObject makes the
// difference. There is no WeaponInventory in this test, so firing doesn't depend on having one.
TEST_F(ControlsTest, ABarrelUnderTheCrosshairFires) {
    SetAutomatic(1);
    SpawnPlayer();
    fo::GameObject* barrel = Ahead("Barrel", 8, fo::Layer::kDefault);
    barrel->SetTag("Barrel");
    barrel->AddComponent<fo::kit::ExplosiveObject>();
    Frames(1);
    EXPECT_TRUE(input->fireHold);
}

TEST_F(ControlsTest, RestartingPlayerStopsFiringAndReadsNothing) {
    SetAutomatic(0);
    SpawnPlayer();
    rig->SetButton(touch::kFire, true);
    rig->SetButton(touch::kSprint, true);
    Frames(1);
    ASSERT_TRUE(input->fireHold);
    // While this is set, fireHold is cleared but the other buttons aren't read. Sprint is released
    // on the rig below and yet sprintHold keeps its old true value.
    player->restarting = true;
    rig->SetButton(touch::kSprint, false);
    Frames(1);
    EXPECT_FALSE(input->fireHold);
    EXPECT_TRUE(input->sprintHold);  // left as it was
}

TEST_F(ControlsTest, NoKitPlayerOnlyClearsFireHold) {
    SetAutomatic(1);
    // Made without SpawnPlayer, so the object has no Player component and the fixture's input and
    // player pointers stay null; use only the local pointer here.
    auto* alone = engine.CreateObject("Alone")->AddComponent<InputControl>();
    // Starts true so that the clearing can be seen. Sprint is held on the rig for the opposite
    // reason: it must not get through.
    alone->fireHold = true;
    rig->SetButton(touch::kSprint, true);
    Frames(1);
    EXPECT_FALSE(alone->fireHold);
    EXPECT_FALSE(alone->sprintHold);
}

// ---- the aim check's table, one hit at a time --------------------------------------------

class AimTable : public ControlsTest {
protected:
    // Spawning runs one frame, which is over before a test body starts; FiringAfter then sets the
    // fire state itself.
    AimTable() {
        SetAutomatic(1);
        SpawnPlayer();
    }
    // Has no collider, so the physics ray can't find it; it reaches the aim check only through the
    // hit built in FiringAfter.
    fo::GameObject* Object(const char* name, int layer) {
        fo::GameObject* object = engine.CreateObject(name);
        object->SetLayer(layer);
        return object;
    }
    // The fire state after the aim check saw `object`, starting from `firing`.
    bool FiringAfter(fo::GameObject* object, bool firing) {
        // Both fields start equal and no frame runs before they are read, so a difference
        // afterwards can only come from OnAimRay.
        input->fireHold = firing;
        input->firePress = firing;
        fo::RaycastHit hit;
        hit.gameObject = object;
        input->OnAimRay(hit);
        EXPECT_EQ(input->fireHold, input->firePress);
        return input->fireHold;
    }
};

struct HelicopterBody : fo::Component, AttackHelicopterTarget {};

// A friendly hit neither starts nor stops fire. The head carries no Soldier of its own, so its
// side has to be found through its parent.
TEST_F(AimTable, FriendlySoldiersLeaveTheFireStateAlone) {
    fo::GameObject* ally = Object("Ally", fo::Layer::kEnemy);
    ally->AddComponent<fo::kit::Soldier>()->faction = fo::kit::kPlayerFaction;
    fo::GameObject* allyHead = Object("Head", fo::Layer::kEnemy);
    allyHead->SetParent(ally);
    allyHead->AddComponent<fo::kit::BodyPart>(fo::kit::BodyPartKind::Head, 2.0f);
    // Both starting states are needed: from false alone, "leave alone" would look the same as
    // "stop".
    for (bool firing : {false, true}) {
        EXPECT_EQ(FiringAfter(ally, firing), firing);
        EXPECT_EQ(FiringAfter(allyHead, firing), firing);
    }
    // A disabled Soldier no longer protects its object. What remains is something on the enemy
    // layer with no active friendly Soldier, and that is fired at, head included.
    ally->GetComponent<fo::kit::Soldier>()->SetEnabled(false);
    EXPECT_TRUE(FiringAfter(ally, false));
    EXPECT_TRUE(FiringAfter(allyHead, false));
}

TEST_F(AimTable, EnemiesHelicoptersAndExplosivesFire) {
    fo::GameObject* enemy = Object("Enemy", fo::Layer::kEnemy);
    enemy->AddComponent<fo::kit::Soldier>()->faction = 2;
    fo::GameObject* onDefault = Object("EnemyOnDefault", fo::Layer::kDefault);
    // Keeps the default faction and sits on the default layer, so an enemy soldier is a target
    // there too, not only on the enemy layer.
    onDefault->AddComponent<fo::kit::Soldier>();
    fo::GameObject* heli = Object("Heli", fo::Layer::kAircraft);
    heli->AddComponent<HelicopterBody>();
    fo::GameObject* barrel = Object("Barrel", fo::Layer::kDefault);
    barrel->AddComponent<fo::kit::ExplosiveObject>();
    for (fo::GameObject* target : {enemy, onDefault, heli, barrel}) {
        EXPECT_TRUE(FiringAfter(target, false)) << target->name();
    }
}

// The children carry no target component themselves. The blade is two levels below the helicopter,
// so looking only at the direct parent would miss it.
TEST_F(AimTable, ChildCollidersLeadToTheirParentsTarget) {
    // A helicopter built from a fuselage and a rotor: the ray hits a child's collider.
    fo::GameObject* heli = Object("Heli", fo::Layer::kAircraft);
    heli->AddComponent<HelicopterBody>();
    fo::GameObject* rotor = Object("Rotor", fo::Layer::kAircraft);
    rotor->SetParent(heli);
    fo::GameObject* blade = Object("Blade", fo::Layer::kAircraft);
    blade->SetParent(rotor);
    fo::GameObject* barrel = Object("Barrel", fo::Layer::kDefault);
    barrel->AddComponent<fo::kit::ExplosiveObject>();
    fo::GameObject* lid = Object("Lid", fo::Layer::kDefault);
    lid->SetParent(barrel);
    fo::GameObject* enemy = Object("Enemy", fo::Layer::kEnemy);
    enemy->AddComponent<fo::kit::Soldier>()->faction = 2;
    fo::GameObject* helmet = Object("Helmet", fo::Layer::kEnemy);
    helmet->SetParent(enemy);
    for (fo::GameObject* target : {rotor, blade, lid, helmet}) {
        EXPECT_TRUE(FiringAfter(target, false)) << target->name();
    }
}

TEST_F(AimTable, OtherLayersAndPlainObjectsStopFire) {
    fo::GameObject* wall = Object("Wall", fo::Layer::kDefault);
    fo::GameObject* ground = Object("Ground", fo::Layer::kGround);
    fo::GameObject* pickupEnemy = Object("OddLayerEnemy", fo::Layer::kPickup);
    pickupEnemy->AddComponent<fo::kit::Soldier>();  // the layer wins over the component
    // Starts from firing, since a stop can't be seen from a state that is already off.
    for (fo::GameObject* target : {wall, ground, pickupEnemy}) {
        EXPECT_FALSE(FiringAfter(target, true)) << target->name();
    }
}

TEST_F(AimTable, FireInManualModeMeansStop) {
    // The constructor has already spawned the player in automatic mode, so this also shows that a
    // later change of the stored mode takes effect at the next aim check.
    SetAutomatic(0);
    fo::GameObject* enemy = Object("Enemy", fo::Layer::kEnemy);
    enemy->AddComponent<fo::kit::Soldier>();
    EXPECT_FALSE(FiringAfter(enemy, true));
    EXPECT_FALSE(FiringAfter(enemy, false));
}

// An empty hit is different from hitting a wall: it must keep a running burst going and must not
// start one.
TEST_F(AimTable, NoHitKeepsTheState) {
    for (bool firing : {false, true}) {
        input->fireHold = firing;
        input->firePress = firing;
        input->OnAimRay(std::nullopt);
        EXPECT_EQ(input->fireHold, firing);
        EXPECT_EQ(input->firePress, firing);
    }
}

// ---- the fire-mode reset after a helicopter kill -------------------------------------------

TEST_F(ControlsTest, ResetRaycastTurnsAutomaticFireOnAfterOneSecondOfGameTime) {
    // The checks fall at 0.9 s and 1.1 s, five steps of 0.02 s either side of the one-second mark,
    // so the exact frame of the switch doesn't matter.
    SpawnPlayer();
    SetAutomatic(0);
    input->ScheduleFireModeReset();
    engine.Advance(0.9, 0.02);
    EXPECT_EQ(Automatic(), 0);
    engine.Advance(0.2, 0.02);
    EXPECT_EQ(Automatic(), 1);
    // Back to manual by hand: a repeating timer would turn it on again within the next three
    // seconds.
    SetAutomatic(0);
    engine.Advance(3.0, 0.02);
    EXPECT_EQ(Automatic(), 0);  // once only
}

TEST_F(ControlsTest, ResetRaycastWaitsWhileThePauseHoldsTime) {
    SpawnPlayer();
    SetAutomatic(0);
    input->ScheduleFireModeReset();
    engine.Advance(0.5, 0.02);
    // At time scale 0 the five seconds add no game time. The count goes on from 0.5 s afterwards,
    // and 0.5 + 0.6 = 1.1 s passes the mark.
    engine.SetTimeScale(0.0);
    engine.Advance(5.0, 0.02);
    EXPECT_EQ(Automatic(), 0);
    engine.SetTimeScale(1.0);
    engine.Advance(0.6, 0.02);
    EXPECT_EQ(Automatic(), 1);
}

}  // namespace
}  // namespace controls::test
