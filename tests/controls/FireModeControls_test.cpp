/*
 * Tests the controls around the player's input: the automatic-fire switch and its fire button, the
 * weapon relay, the flight input and the model turned by dragging. Each fixture builds its objects
 * on the shared level and runs one frame to start them, so whatever a component reads at its start
 * must be set before that frame. Tests then change the rig, the store or the component, run frames
 * where the input is polled, and read the result from public fields. The switch, the relay and the
 * drag calls act at once and need no frame.
 */
#include "controls/ControlsFixture.h"
#include "controls/DragRotate.h"
#include "controls/FlightInput.h"
#include "controls/RemoteWeaponButtons.h"
#include "platform/flightkit/CameraViews.h"
#include "platform/flightkit/FlightSystem.h"
#include "platform/flightkit/WeaponController.h"
#include "platform/flightkit/WeaponLauncher.h"
#include "platform/touchinput/InputNames.h"
#include "platform/ui/DragSurface.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"

#include <gmock/gmock.h>

namespace controls::test {
namespace {

namespace touch = fo::touch;

// The level screen's automatic-fire switch and manual fire button.
class FireButtons : public ControlsTest {
protected:
    // Members with initialisers are built after the base fixture's constructor, so the engine
    // already has its UI system here. The order of these three matters too, as the controls need
    // the canvas.
    fo::Canvas* canvas = fo::CreateCanvas(engine, "GamePlayPanel");
    fo::Toggle* automaticBtn = fo::CreateToggle(canvas->gameObject(), "AutoFire", "Auto",
                                                fo::Anchor::TopLeft, {20, -20}, {160, 60});
    fo::GameObject* shootBtn = &fo::CreateButton(canvas->gameObject(), "Shoot", "Fire",
                                                 fo::Anchor::BottomRight, {-40, 40}, {180, 180})
                                    ->gameObject();

    // Stores the mode and links both controls before the first frame, since the start of the input
    // control is what shows the mode on them. Each call adds another player, and player and input
    // then point to the newest.
    InputControl& Spawn(int mode) {
        SetAutomatic(mode);
        fo::GameObject* root = engine.CreateObject("Player");
        player = root->AddComponent<fo::kit::Player>();
        input = root->AddComponent<InputControl>();
        input->automaticToggle = fo::Ref<fo::Toggle>(automaticBtn);
        input->shootButton = fo::Ref<fo::GameObject>(shootBtn);
        Frames(1);
        return *input;
    }
};

TEST_F(FireButtons, StartShowsTheStoredMode) {
    struct Case {
        int mode;
        bool toggleOn;
        bool shootShown;
    };
    // Both modes run in one level, so the second player must turn round what the first one showed:
    // the toggle goes from on to off and the button from hidden to shown.
    for (const Case c : {Case{1, true, false}, Case{0, false, true}}) {
        Spawn(c.mode);
        EXPECT_EQ(automaticBtn->isOn(), c.toggleOn) << c.mode;
        EXPECT_EQ(shootBtn->activeSelf(), c.shootShown) << c.mode;
        EXPECT_EQ(Automatic(), c.mode);  // showing the mode stores nothing
    }
}

TEST_F(FireButtons, TheSwitchStoresTheModeAndSwapsTheFireButton) {
    Spawn(1);
    // No frame runs between the switch and the checks: the store and the button must change within
    // the call itself.
    ASSERT_TRUE(automaticBtn->Switch(false));
    EXPECT_EQ(Automatic(), 0);
    EXPECT_TRUE(shootBtn->activeSelf());
    ASSERT_TRUE(automaticBtn->Switch(true));
    EXPECT_EQ(Automatic(), 1);
    EXPECT_FALSE(shootBtn->activeSelf());
}

TEST_F(FireButtons, SwitchingToManualTakesEffectOnTheNextFrame) {
    Spawn(1);
    // Fire stays held through the whole test. Automatic mode ignores it, and after the switch it
    // counts without a new press.
    rig->SetButton(touch::kFire, true);
    Frames(1);
    EXPECT_FALSE(input->fireHold);
    automaticBtn->Switch(false);
    Frames(1);
    EXPECT_TRUE(input->fireHold);
}

TEST_F(FireButtons, HelicopterKillInManualModeLeavesTheShootButtonUntilTheModeIsShown) {
    Spawn(0);
    // The helicopter's destruction releases the fire controls and suspends automatic fire.
    input->firePress = false;
    // The kill is played by hand here: both presses are cleared and the mode is stored as 0 before
    // the reset is scheduled.
    input->fireModePress = false;
    SetAutomatic(0);
    input->ScheduleFireModeReset();
    // 1.1 s is enough to pass the reset's delay of one second. The reset writes the store alone,
    // so the mode is now automatic while the button and the toggle still show manual.
    engine.Advance(1.1, 0.02);
    EXPECT_EQ(Automatic(), 1);
    EXPECT_TRUE(shootBtn->activeSelf());
    EXPECT_FALSE(automaticBtn->isOn());
    rig->SetButton(touch::kFire, true);
    Frames(2);
    EXPECT_FALSE(input->fireHold);  // the shown button no longer fires
    // Brings the controls in line with the stored mode: with 1 stored, the button hides and the
    // toggle turns on.
    input->UpdateAutoFire();
    EXPECT_FALSE(shootBtn->activeSelf());
    EXPECT_TRUE(automaticBtn->isOn());
}

// ---- the remote detonator's relay -------------------------------------------------------

TEST_F(ControlsTest, RelayTogglesZoomWithItsEvent) {
    // No event is assigned, so by the end of its first frame the relay must have made its own; the
    // listener can be added only after that.
    auto* relay = engine.CreateObject("FPSControls")->AddComponent<RemoteWeaponButtons>();
    Frames(1);
    ASSERT_TRUE(relay->zoomToggled);
    int raised = 0;
    relay->zoomToggled->AddListener([&] { ++raised; });
    relay->ZoomPressed();
    EXPECT_TRUE(relay->isZoomPressed);
    relay->ZoomPressed();
    EXPECT_FALSE(relay->isZoomPressed);
    // Raised once for zoom on and once for zoom off.
    EXPECT_EQ(raised, 2);
}

TEST_F(ControlsTest, RelayButtonsSetAndClearFire) {
    auto* relay = engine.CreateObject("FPSControls")->AddComponent<RemoteWeaponButtons>();
    auto sceneEvent = std::make_shared<fo::Event<>>();
    // Assigned before the first frame, since the start fills in an event where none is set.
    relay->zoomToggled = sceneEvent;
    Frames(1);
    EXPECT_EQ(relay->zoomToggled, sceneEvent);  // the scene's event is kept
    relay->FirePressed();
    EXPECT_TRUE(relay->isFirePressed);
    relay->FireReleased();
    EXPECT_FALSE(relay->isFirePressed);
    // Sets both flags again so that ResetInput has something to clear. The crouch and purchase
    // calls in between have no check of their own.
    relay->FirePressed();
    relay->ZoomPressed();
    relay->Crouched();
    relay->PurchaseBullet();
    relay->PurchaseGrenades();
    relay->ResetInput();
    EXPECT_FALSE(relay->isFirePressed);
    EXPECT_FALSE(relay->isZoomPressed);
}

// ---- flight mode ------------------------------------------------------------------------

class FlightControls : public ControlsTest {
protected:
    // Declared before weapons, whose initialiser adds a component to it; members are built in the
    // order they are declared.
    fo::GameObject* plane = engine.CreateObject("Plane");
    fo::flight::WeaponController* weapons = plane->AddComponent<fo::flight::WeaponController>();
    fo::flight::CameraViews* views =
        engine.CreateObject("Views")->AddComponent<fo::flight::CameraViews>();
    FlightInput* pilot = nullptr;

    FlightControls() {
        // Nothing here adds the launchers to the weapon controller, yet Launcher(i) reads them
        // from its list. They must therefore be children of the plane before the first frame.
        for (const char* name : {"Gun", "Missile"}) {
            auto* launcher =
                engine.CreateObject(name, plane)->AddComponent<fo::flight::WeaponLauncher>();
            launcher->weaponName = name;
            launcher->fireInterval = 0.1f;
        }
        auto* flight = plane->AddComponent<fo::flight::FlightSystem>();
        flight->minSpeed = 0.0f;
        flight->speed = 0.0f;
        // The order sets the index: Cockpit is view 0 and Chase is view 1.
        for (const char* name : {"Cockpit", "Chase"}) {
            views->views.emplace_back(engine.CreateObject(name, &views->gameObject()));
        }
        pilot = plane->AddComponent<FlightInput>();
        // Linked by hand before the first frame, while flight is not: the first test checks that
        // the input finds that one itself.
        pilot->views = fo::Ref<fo::flight::CameraViews>(views);
        Frames(1);
    }
    // The index is not checked; with the two launchers above it must be 0 or 1.
    fo::flight::WeaponLauncher& Launcher(int i) { return *weapons->weapons[i].Get(); }
};

TEST_F(FlightControls, Fire1HeldLaunchesTheCurrentWeapon) {
    ASSERT_TRUE(pilot->flight);
    rig->SetButton(touch::kFire1, true);
    engine.Advance(1.0, 0.02);  // 50 frames, one shot per 0.1 s
    // 1.0 s / 0.1 s gives 10 shots. The margin of one allows for where the first shot falls and
    // for rounding in the frame times.
    EXPECT_NEAR(Launcher(0).shotsFired(), 10, 1);
    EXPECT_EQ(Launcher(1).shotsFired(), 0);
}

TEST_F(FlightControls, Fire2AndKeyCStepOncePerPress) {
    rig->SetButton(touch::kFire2, true);
    rig->SetKey(touch::Key::kC, true);
    // Five frames with both held must step once: weapon 0 to 1, Cockpit to Chase.
    Frames(5);
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_EQ(views->CurrentView()->name(), "Chase");
    EXPECT_FALSE(views->views[0]->activeSelf());
    // Released and pressed again with no frame in between, which still counts as a new press. With
    // two entries in each list, the step from 1 wraps back to 0.
    rig->SetButton(touch::kFire2, false);
    rig->SetKey(touch::Key::kC, false);
    rig->SetButton(touch::kFire2, true);
    rig->SetKey(touch::Key::kC, true);
    Frames(1);
    EXPECT_EQ(weapons->currentWeapon, 0);
    EXPECT_EQ(views->CurrentView()->name(), "Cockpit");
}

TEST_F(FlightControls, NoViewNoCameraSwitch) {
    pilot->views = nullptr;
    rig->SetKey(touch::Key::kC, true);
    Frames(2);
    // Read from the component itself, which still exists; the pilot has merely lost its link to
    // it.
    EXPECT_EQ(views->index, 0);
}

// ---- drag to rotate ---------------------------------------------------------------------

class RotateModel : public ControlsTest {
protected:
    fo::GameObject* model = engine.CreateObject("Weapon Model");
    DragRotate* rotate = nullptr;

    RotateModel() {
        model->transform().SetPosition({3, 1, 2});
        // Set before the component starts, because 30 degrees is the rotation it later goes back
        // to. The position is away from the origin to show that turning does not move the model.
        model->transform().SetEulerAngles({0, 30, 0});
        rotate = model->AddComponent<DragRotate>();
        rotate->angle = 10.0f;
        Frames(1);
    }
    float Yaw() const { return model->transform().EulerAngles().y; }
};

TEST_F(RotateModel, EachDragTurnsByTheAngleTheWayThePointerMoved) {
    // The sign alone counts, 10 degrees a call: 30 to 40, to 50, back to 40, and zero leaves it
    // there.
    rotate->OnDrag(250.0f);
    EXPECT_NEAR(Yaw(), 40.0f, 1e-3f);
    rotate->OnDrag(0.01f);  // the amount does not matter
    EXPECT_NEAR(Yaw(), 50.0f, 1e-3f);
    rotate->OnDrag(-3.0f);
    EXPECT_NEAR(Yaw(), 40.0f, 1e-3f);
    rotate->OnDrag(0.0f);
    EXPECT_NEAR(Yaw(), 40.0f, 1e-3f);
    EXPECT_EQ(model->transform().Position(), glm::vec3(3, 1, 2));
}

TEST_F(RotateModel, APausedFrameDoesNotTurn) {
    engine.SetTimeScale(0.0);
    // Runs one frame at time scale 0 so that the drag after it falls in a paused frame.
    Frames(1);
    rotate->OnDrag(5.0f);
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);
}

TEST_F(RotateModel, EnablingOrDisablingGoesBackToTheStartRotation) {
    rotate->OnDrag(1.0f);
    rotate->OnDrag(1.0f);
    rotate->SetEnabled(false);
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);
    // Turned while disabled, so that enabling has something to undo: 90 must go back to 30, as 50
    // did on disabling.
    model->transform().SetEulerAngles({0, 90, 0});
    rotate->SetEnabled(true);
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);
}

TEST_F(RotateModel, DragsOverItsAreaTurnItWithEveryMove) {
    fo::Canvas* canvas = fo::CreateCanvas(engine, "ShopCanvas");
    // Centred on a 1920 x 1080 screen, the area spans 560 to 1360 across and 240 to 840 up, so the
    // drags below begin inside it.
    fo::Image* area = fo::CreateImage(canvas->gameObject(), "ModelArea", "UISprite",
                                      fo::Anchor::Center, {0, 0}, {800, 600});
    rotate->FollowDrags(*area->gameObject().AddComponent<fo::DragSurface>());
    ASSERT_TRUE(ui->BeginDrag(0, {960, 540}));
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);  // going down does not turn
    // Two moves to the right, 10 degrees each: 30 to 50. The 20 px upwards in the second one
    // change nothing.
    ui->MoveDrag(0, {1000, 540});
    ui->MoveDrag(0, {1040, 560});
    EXPECT_NEAR(Yaw(), 50.0f, 1e-3f);
    ui->MoveDrag(0, {1000, 560});
    EXPECT_NEAR(Yaw(), 40.0f, 1e-3f);
    ui->MoveDrag(0, {1000, 600});  // straight up: no way across, no turn
    EXPECT_NEAR(Yaw(), 40.0f, 1e-3f);
    ui->EndDrag(0);
    // Disabled but still linked to the area: the new drag moves 140 px right and must not turn the
    // model.
    rotate->SetEnabled(false);
    ui->BeginDrag(1, {960, 540});
    ui->MoveDrag(1, {1100, 540});
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);  // switched off: back at the start, and stays there
}

}  // namespace
}  // namespace controls::test
