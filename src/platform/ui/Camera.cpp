/*
 * Converts between world space and screen pixels, and picks the camera to use. Both matrices are
 * rebuilt on each call from the transform and public fields, so a changed field needs no refresh.
 * ScreenPointToRay inverts the same projection-times-view product that WorldToScreenPoint applies,
 * so the two must keep matching conventions.
 */
#include "platform/ui/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace fo {
namespace {

float SafeAspect(glm::vec2 screen) {
    return (screen.x > 0 && screen.y > 0) ? screen.x / screen.y : 1.0f;
}

}  // namespace

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so a scaled or even zero-scaled object still gives an
    // invertible matrix.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The game's axes look down +Z; the view space of the renderer looks down -Z.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

CameraRay Camera::ScreenPointToRay(float x, float y, glm::vec2 screen) const {
    // Written as a negated test so that NaN sizes are refused too.
    if (!(screen.x > 0 && screen.y > 0)) {
        Log::Errorf("ScreenPointToRay needs a positive screen size, got {}x{}", screen.x, screen.y);
        return {transform().Position(), transform().Forward()};
    }
    const glm::mat4 inv = glm::inverse(ProjectionMatrix(SafeAspect(screen)) * ViewMatrix());
    // Pixels to -1..1: on a 1920 wide screen x = 960 gives 0 and x = 1920 gives 1.
    const glm::vec2 ndc{2.0f * x / screen.x - 1.0f, 2.0f * y / screen.y - 1.0f};
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // A perspective inverse leaves w different from 1, so both points need the divide before they
    // are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(SafeAspect(screen)) * view;
    const float depthAhead = -view.z;
    // In perspective, w is 0 for a point level with the camera; the screen centre stands in for a
    // division by zero.
    if (std::abs(clip.w) < 1e-7f) {
        return {screen * 0.5f, depthAhead};
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc + 1.0f) * 0.5f * screen, depthAhead};
}

Camera* Camera::Main(Engine& engine) {
    Camera* first = nullptr;
    for (Camera* camera : engine.EnabledOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) {
            continue;
        }
        if (camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
        if (!first) {
            first = camera;
        }
    }
    return first;
}

}  // namespace fo
