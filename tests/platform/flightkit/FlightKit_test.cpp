/*
 * Drives a plane, its weapons and a set of camera views on a deterministic clock, so that
 * distances, angles and shot counts come out as plain arithmetic. The fixture builds a plane whose
 * launchers sit on child objects, then ticks once so that its components have started before a
 * test touches them. Tests set public fields directly, advance a fixed number of frames and
 * compare the result. Engine and physics are shared through the fixture, and the destructor shuts
 * the engine down while the physics world still exists.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/flightkit/CameraViews.h"
#include "platform/flightkit/FlightProjectile.h"
#include "platform/flightkit/FlightSystem.h"
#include "platform/flightkit/WeaponController.h"
#include "platform/flightkit/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <any>

namespace fo::flight {
namespace {

class FlightKitTest : public ::testing::Test {
protected:
    DeterministicClock clock;
    Engine engine{clock};
    PhysicsWorld physics;  // leaves the engine when it goes, so it goes first
    LogCapture log;

    FlightKitTest() { physics.Install(engine); }
    // A destructor's body runs before its members are destroyed, so components are torn down here
    // with physics and log still alive.
    ~FlightKitTest() override { engine.Shutdown(); }

    // An aircraft with a weapon controller and one launcher per interval.
    FlightSystem* Aircraft(std::initializer_list<float> intervals) {
        GameObject* plane = engine.CreateObject("Plane");
        plane->AddComponent<WeaponController>();
        int n = 0;
        for (float interval : intervals) {
            auto* launcher = engine.CreateObject("Muzzle " + std::to_string(n), plane)
                                 ->AddComponent<WeaponLauncher>();
            // The increment comes last, so "Muzzle 0" carries "W0" and the names follow the order
            // of the intervals.
            launcher->weaponName = "W" + std::to_string(n++);
            launcher->fireInterval = interval;
        }
        auto* flight = plane->AddComponent<FlightSystem>();
        engine.Tick();  // no time passes: started, still at the origin
        return flight;
    }
};

TEST_F(FlightKitTest, FliesForwardAtItsSpeedAndTurnsByInput) {
    FlightSystem* plane = Aircraft({});
    plane->speed = 20.0f;
    // 10 frames of 0.1 s make one second: 20 units along +Z.
    engine.AdvanceFrames(10, 0.1);
    EXPECT_NEAR(plane->transform().Position().z, 20.0f, 1e-3f);

    plane->SetControls(0.0f, 1.0f, 0.0f);  // full yaw right: 60 degrees a second
    // 1.5 s at 60 degrees a second gives 90, swinging the nose from +Z to +X, hence the growing x.
    engine.AdvanceFrames(15, 0.1);
    EXPECT_NEAR(plane->transform().EulerAngles().y, 90.0f, 0.1f);
    EXPECT_GT(plane->transform().Position().x, 0.0f);
}

TEST_F(FlightKitTest, FindsItsWeaponsAndCyclesThem) {
    FlightSystem* plane = Aircraft({0.1f, 0.5f});
    ASSERT_TRUE(plane->WeaponControl);
    WeaponController& weapons = *plane->WeaponControl;
    ASSERT_EQ(weapons.weapons.size(), 2u);
    EXPECT_EQ(weapons.Current()->weaponName, "W0");
    weapons.SwitchWeapon();
    EXPECT_EQ(weapons.Current()->weaponName, "W1");
    // With two weapons, the second switch has to wrap around to the first.
    weapons.SwitchWeapon();
    EXPECT_EQ(weapons.Current()->weaponName, "W0");
}

TEST_F(FlightKitTest, LaunchingHonoursTheFireIntervalAndAmmunition) {
    FlightSystem* plane = Aircraft({0.5f});
    WeaponController& weapons = *plane->WeaponControl;
    WeaponLauncher& gun = *weapons.Current();
    gun.ammo = 3;
    int launched = 0;
    // An interval of 0.5 s would allow about six launches in this time, so it is the ammunition
    // that stops the count at 3.
    for (int frame = 0; frame < 30; ++frame) {  // 3 s of held fire
        launched += weapons.LaunchWeapon() ? 1 : 0;
        engine.AdvanceFrames(1, 0.1);
    }
    EXPECT_EQ(launched, 3);
    EXPECT_EQ(gun.ammo, 0);
    // The last round left about 2 s ago, so the interval no longer holds fire back; the empty
    // magazine does.
    EXPECT_FALSE(weapons.LaunchWeapon());
}

TEST_F(FlightKitTest, RoundsStopAtTheFirstColliderAndReportDamage) {
    FlightSystem* plane = Aircraft({0.1f});
    plane->speed = 0.0f;
    plane->minSpeed = 0.0f;
    GameObject* target = engine.CreateObject("Target");
    target->transform().SetPosition({0, 0, 30});
    target->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    float received = 0.0f;
    // Adds up what it receives, so a round reporting twice would show as 20 instead of 10. The
    // cast throws if the value is not exactly a float.
    struct Receiver : Component {
        float* total = nullptr;
        void OnMessage(std::string_view name, const std::any& value) override {
            if (name == "Damage") {
                *total += std::any_cast<float>(value);
            }
        }
    };
    target->AddComponent<Receiver>()->total = &received;
    engine.AdvanceFrames(1, 0.05);
    ASSERT_TRUE(plane->WeaponControl->LaunchWeapon());
    engine.AdvanceFrames(10, 0.05);  // 200 units a second: through 30 units in 3 frames
    EXPECT_FLOAT_EQ(received, 10.0f);
    // The round must also be gone after its hit, not fly on through the remaining frames.
    EXPECT_TRUE(engine.FindObjectsOfType<FlightProjectile>().empty());
}

TEST_F(FlightKitTest, CameraViewsKeepExactlyOneViewActive) {
    GameObject* rig = engine.CreateObject("Views");
    auto* views = rig->AddComponent<CameraViews>();
    for (const char* name : {"Cockpit", "Chase", "Orbit"}) {
        views->views.emplace_back(engine.CreateObject(name, rig));
    }
    engine.AdvanceFrames(1);
    // Joins the names of all active views: two at once would read "Cockpit Chase " and none would
    // read "", so one comparison checks both.
    auto active = [&] {
        std::string names;
        for (auto& v : views->views) {
            names += v->activeSelf() ? v->name() + " " : "";
        }
        return names;
    };
    EXPECT_EQ(active(), "Cockpit ");
    views->SwitchCameras();
    EXPECT_EQ(active(), "Chase ");
    views->SwitchCameras();
    views->SwitchCameras();
    EXPECT_EQ(active(), "Cockpit ");
}

}  // namespace
}  // namespace fo::flight
