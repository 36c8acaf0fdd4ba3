/*
 * Drives the player with scripted input and compares where the body, the view angles and the field
 * of view end up. Values set on the input stay until a test changes them, so one assignment holds
 * a key down over the frames that follow. Speeds and angles are compared with the movement
 * component's own settings, while the footstep count is a fixed number.
 */
#include "platform/fpskit/player/FirstPersonMovement.h"

#include "platform/fpskit/KitFixture.h"

#include "platform/fpskit/player/Player.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Camera.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

class MovementTest : public KitFixture {
protected:
    PlayerHandle p = MakePlayer();
    glm::vec3 Position() const { return p.rig.root->transform().Position(); }
    kit::FirstPersonMovement& movement() { return *p.rig.movement; }
};

TEST_F(MovementTest, WalksForwardAtWalkSpeedAndStaysOnTheGround) {
    const glm::vec3 start = Position();
    p.input->moveY = 1.0f;
    Seconds(1.0);
    const glm::vec3 moved = Position() - start;
    EXPECT_NEAR(moved.z, movement().walkSpeed, 0.25f);
    EXPECT_NEAR(moved.x, 0.0f, 0.01f);
    EXPECT_NEAR(moved.y, 0.0f, 0.1f);
    EXPECT_TRUE(movement().grounded());
    // Two steps mean between 3.2 and 4.8 units in the second, so a walk speed outside that range
    // changes this count.
    EXPECT_EQ(movement().footsteps(), 2) << "one footstep per 1.6 units walked";
}

TEST_F(MovementTest, StandingStillStaysPutWithoutFootsteps) {
    const glm::vec3 start = Position();
    Seconds(1.0);
    EXPECT_NEAR(glm::distance(Position(), start), 0.0f, 0.06f);
    EXPECT_EQ(movement().footsteps(), 0);
}

TEST_F(MovementTest, StrafesAlongTheBodysRight) {
    const glm::vec3 start = Position();
    p.input->moveX = -1.0f;
    Seconds(0.5);
    EXPECT_NEAR(Position().x - start.x, -movement().walkSpeed * 0.5f, 0.2f);
}

TEST_F(MovementTest, SprintCoversMoreGround) {
    p.input->moveY = 1.0f;
    Seconds(1.0);
    // The z coordinate serves as the distance walked, which needs a start at z = 0; the sprint
    // then goes on from here without a stop.
    const float walked = Position().z;
    p.input->sprintHold = true;
    Seconds(1.0);
    const float sprinted = Position().z - walked;
    EXPECT_NEAR(sprinted, movement().sprintSpeed, 0.3f);
    EXPECT_GT(sprinted, walked * 1.5f);
}

TEST_F(MovementTest, AWallStopsTheWalk) {
    Box("Wall", {0.0f, 1.5f, 3.0f}, {10.0f, 3.0f, 0.5f});
    p.input->moveY = 1.0f;
    Seconds(2.0);
    // The wall is 0.5 deep around z = 3, so its near face is at 2.75, and the body's centre stops
    // about one radius short of that.
    const float wallFace = 3.0f - 0.25f;
    EXPECT_LT(Position().z, wallFace - p.rig.controller->radius() + 0.05f);
    EXPECT_GT(Position().z, wallFace - p.rig.controller->radius() - 0.2f);
}

TEST_F(MovementTest, LookTurnsTheBodyAndPitchesTheCameraWithinLimits) {
    p.input->lookX = 5.0f;
    Frames(9);
    // Look input adds up per frame, not per second: nine frames of 5 turn the body by 45 times the
    // sensitivity.
    EXPECT_NEAR(movement().yaw(), 9 * 5.0f * movement().lookSensitivity, 0.01f);
    EXPECT_NEAR(p.rig.root->transform().EulerAngles().y, movement().yaw(), 0.01f);

    p.input->lookX = 0.0f;
    p.input->lookY = 10.0f;  // up
    Frames(20);
    // Looking up lowers the pitch, so the limit reached is the minimum. An aim height above 0.9
    // means more than about 64 degrees upwards.
    EXPECT_FLOAT_EQ(movement().pitch(), movement().minPitch);
    EXPECT_GT(p.rig.player->AimDirection().y, 0.9f);
}

TEST_F(MovementTest, NothingMovesWhilePausedOrDead) {
    p.input->moveY = 1.0f;
    p.input->lookX = 3.0f;
    // Frames still run at time scale 0. As turning does not depend on frame time, a zero time step
    // alone would not keep the yaw still.
    engine.SetTimeScale(0.0);
    const glm::vec3 start = Position();
    Frames(10);
    EXPECT_EQ(Position(), start);
    EXPECT_FLOAT_EQ(movement().yaw(), 0.0f);

    engine.SetTimeScale(1.0);
    // The move input is still held, so only the death keeps the player at the start once time runs
    // again.
    p.rig.player->ApplyDamage(500.0f);
    Frames(10);
    EXPECT_EQ(Position(), start);
}

TEST_F(MovementTest, ZoomNarrowsTheViewWhileHeld) {
    Camera& camera = *p.rig.camera;
    camera.fieldOfView = movement().normalFieldOfView;
    p.input->zoomHold = true;
    Seconds(1.0);
    EXPECT_NEAR(camera.fieldOfView, movement().zoomFieldOfView, 0.5f);
    EXPECT_TRUE(movement().zoomed());
    p.input->zoomHold = false;
    Seconds(1.0);
    EXPECT_NEAR(camera.fieldOfView, movement().normalFieldOfView, 0.5f);
}

TEST_F(MovementTest, ToggleZoomSwitchesOnEachPress) {
    movement().zoomToggles = true;
    p.input->zoomPress = true;
    Frames(1);
    p.input->zoomPress = false;
    // The zoom has to outlast the release here; in the hold mode it would end.
    Frames(5);
    EXPECT_TRUE(movement().zoomed());
    p.input->zoomPress = true;
    Frames(1);
    EXPECT_FALSE(movement().zoomed());
}

}  // namespace
}  // namespace fo::test
