/*
 * Checks the camera's conversions between screen points and world space, its view matrix and the
 * choice of the main camera. Each test gets its own engine, places cameras through a helper and
 * compares the results with values worked out by hand for a 1920x1080 screen. Screen points start
 * at the bottom left, and an unrotated camera looks along +Z.
 */
#include "platform/ui/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // The engine is constructed from the clock, so the clock must be declared first; it is then
    // also destroyed after the engine.
    DeterministicClock clock;
    LogCapture log;
    Engine engine{clock};
    const glm::vec2 screen{1920, 1080};

    // Angles are in degrees: {0, 90, 0} turns a camera from +Z to +X.
    Camera* Make(const char* name, glm::vec3 position, glm::vec3 euler) {
        GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, RayThroughTheScreenCentreIsTheForwardDirection) {
    const glm::vec3 eulers[] = {{0, 0, 0}, {30, 45, 0}, {-20, 200, 10}, {80, -90, 0}};
    for (const glm::vec3& euler : eulers) {
        Camera* camera = Make("Cam", {3, 2, -7}, euler);
        const CameraRay ray = camera->ScreenPointToRay(960, 540, screen);
        const glm::vec3 forward = camera->transform().Forward();
        ExpectNear(ray.direction, forward, 1e-4f, "direction");
        // Rays start on the near plane, not at the camera. Through the screen centre that is
        // exactly nearClipPlane units along forward.
        ExpectNear(ray.origin, glm::vec3(3, 2, -7) + forward * camera->nearClipPlane, 1e-3f,
                   "origin on the near plane");
        // Destroy takes effect at the end of a frame, so one frame passes before the next camera
        // of the same name is made.
        engine.Destroy(&camera->gameObject());
        engine.AdvanceFrames(1);
    }
}

TEST_F(CameraTest, ScreenEdgesFollowTheFieldOfView) {
    Camera* camera = Make("Cam", {0, 0, 0}, {0, 0, 0});
    // The top edge of the screen is half the vertical field of view up; right is +X.
    const CameraRay top = camera->ScreenPointToRay(960, 1080, screen);
    // The field of view is left at its default, so the expected 30 degrees also pins that default
    // at 60 degrees vertically.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3);
    const CameraRay right = camera->ScreenPointToRay(1920, 540, screen);
    EXPECT_GT(right.direction.x, 0);
    // The aspect ratio scales the tangent, not the angle: tan(30°) is 0.577, and 0.577 * 16 / 9
    // gives about 1.026.
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(30.0f)) * 16 / 9,
                1e-4);
}

TEST_F(CameraTest, WorldToScreenPointInvertsTheRay) {
    Camera* camera = Make("Cam", {1, 5, -3}, {25, 60, 0});
    const glm::vec2 points[] = {{960, 540}, {100, 900}, {1800, 20}};
    for (glm::vec2 p : points) {
        const CameraRay ray = camera->ScreenPointToRay(p.x, p.y, screen);
        const glm::vec3 world = ray.GetPoint(40);
        const glm::vec3 back = camera->WorldToScreenPoint(world, screen);
        EXPECT_NEAR(back.x, p.x, 0.05);
        EXPECT_NEAR(back.y, p.y, 0.05);
        // The depth is measured along forward, so it is shorter than the 40 units travelled along
        // a slanted ray. For (1800, 20) it is roughly 27.5, which is why the bound is only half
        // the distance.
        EXPECT_GT(back.z, 40 * 0.5f) << "in front of the camera";
    }
    // One unit behind the camera the depth turns negative; its sign is what tells such a point
    // from one in front.
    const glm::vec3 behind = camera->WorldToScreenPoint(
        camera->transform().Position() - camera->transform().Forward(), screen);
    EXPECT_LT(behind.z, 0);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Camera* camera = Make("Cam", {0, 0, -10}, {0, 0, 0});
    camera->orthographic = true;
    camera->orthographicSize = 5;
    const CameraRay corner = camera->ScreenPointToRay(0, 1080, screen);
    ExpectNear(corner.direction, {0, 0, 1}, 1e-5f, "parallel to forward");
    // orthographicSize is half the visible height, so the top edge is at 5 and the left edge at -5
    // * 16 / 9, about -8.89.
    EXPECT_NEAR(corner.origin.y, 5, 1e-4);
    EXPECT_NEAR(corner.origin.x, -5.0f * 16 / 9, 1e-3);
}

TEST_F(CameraTest, ViewMatrixLooksDownMinusZ) {
    Camera* camera = Make("Cam", {0, 0, 0}, {0, 90, 0});  // facing +X
    // Objects face +Z but view space faces -Z, so a point 5 units ahead of the camera must come
    // out at z = -5.
    const glm::vec4 ahead = camera->ViewMatrix() * glm::vec4(5, 0, 0, 1);
    EXPECT_NEAR(ahead.z, -5, 1e-4);
    EXPECT_NEAR(ahead.x, 0, 1e-4);
}

TEST_F(CameraTest, MainPrefersTheActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera* first = Make("Vfx", {}, {});
    Camera* tagged = Make("Main Camera", {}, {});
    EXPECT_EQ(Camera::Main(engine), first) << "untagged: the first camera";

    tagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(engine), tagged);

    // Each step removes the current winner: an inactive object loses despite its tag, and a
    // disabled component no longer counts even as the fallback.
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST_F(CameraTest, RayNeedsAScreen) {
    Camera* camera = Make("Cam", {0, 1, 0}, {0, 0, 0});
    // A zero-sized screen has no aspect ratio to work with, so the ray starts at the camera's own
    // position, without the near plane offset, and an error is logged.
    const CameraRay ray = camera->ScreenPointToRay(1, 1, {0, 0});
    ExpectNear(ray.origin, {0, 1, 0}, 1e-6f, "falls back to the camera");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "positive screen size"));
}

}  // namespace
}  // namespace fo::test
