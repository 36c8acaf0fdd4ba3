#pragma once
// A camera of the 3D world: where the scene is seen from (its object's transform), how
// (field of view or orthographic size, clip planes) and in which order cameras draw (depth,
// higher on top). Screen points are pixels from the bottom-left corner.

#include "platform/engine/Component.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

namespace fo {

class Engine;

// A half-line through the world; direction has length 1.
struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Color clearColor = Color::Rgba8(49, 77, 121);
    float depth = 0.0f;

    // World to camera space, right-handed with the camera looking down -Z (the GL
    // convention); the object's scale is ignored.
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space for a screen of that aspect (width / height).
    glm::mat4 ProjectionMatrix(float aspect) const;

    // A ray from the near plane through the screen point, as a tap aims into the world.
    CameraRay ScreenPointToRay(float x, float y, glm::vec2 screen) const;
    // Pixel position of a world point, with z its distance in front of the camera along the
    // view direction (negative when behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const;

    // The active camera tagged "MainCamera", else the first active camera; null when none.
    static Camera* Main(Engine& engine);
};

}  // namespace fo
