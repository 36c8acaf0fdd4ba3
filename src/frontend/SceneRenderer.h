#pragma once
// Draws the 3D world the engine's scene holds, as the main camera sees it: a sky, every drawn
// render component lit by one sun with soft ambient light and soft shadows on the ground,
// distance fog that melts into the horizon, and the player's weapon drawn last over the world
// with its recoil. The graphics quality level decides the shadows, the draw distance and the
// resolution the world is drawn at.

#include "frontend/GlProgram.h"
#include "frontend/PrimitiveMeshes.h"
#include "frontend/ShotEffects.h"
#include "platform/app/GraphicsQuality.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {
class Camera;
class Engine;
class MeshRenderer;
class ModelPreview;
struct Rect2D;
}  // namespace fo

namespace fo::frontend {

// What one frame of the world is drawn with besides the scene itself.
struct WorldFrame {
    const std::vector<Glow>* glows = nullptr;  // the shot effects, drawn as light
    double sincePlayerShot = 1e9;              // seconds, for the held weapon's recoil
    GraphicsQuality quality;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With no camera in the scene only the clear colour fills the screen (start-up screens
    // that are all canvas). Leaves the default framebuffer bound, filled to `screen`.
    void Draw(Engine& engine, glm::ivec2 screen, const WorldFrame& frame);

    // A model preview inside `area` (screen pixels, origin bottom-left) of a `screen`-sized
    // framebuffer, turned for game time `time`: lit by the sun, framed to fill the area.
    void DrawPreview(const ModelPreview& preview, const Rect2D& area, glm::ivec2 screen,
                     double time);

    std::size_t drawnObjects() const { return drawnObjects_; }

private:
    struct DrawItem {
        const MeshRenderer* renderer;
        glm::mat4 model;
        float distance;
    };
    struct Shadow {
        glm::vec4 disc;  // centre on the ground, radius
        float distance;
    };
    void DrawWorld(Engine& engine, Camera& camera, glm::ivec2 size, const WorldFrame& frame);
    void Collect(Engine& engine, Camera& camera, const WorldFrame& frame);
    void AddSoldierShadow(const MeshRenderer& renderer, const glm::vec3& eye);
    // A pass's runs of instances (in runs_), drawn with one state.
    struct Pass {
        std::size_t firstRun = 0;
        std::size_t runCount = 0;
    };
    void GroupByShape(std::vector<DrawItem>& items);
    Pass AddItems(const std::vector<DrawItem>& items);
    void DrawPass(const Pass& pass);
    void DrawSky(const glm::mat4& viewProjection);
    // The glows at the weapon in hand (`held`) or the rest.
    Pass AddGlows(const std::vector<Glow>& glows, bool held);
    // The world's framebuffer at `size` (resolution scale below 1); false when unavailable.
    bool BindScaledTarget(glm::ivec2 size);

    GlProgram meshProgram_;
    GlProgram skyProgram_;
    PrimitiveMeshes meshes_;
    unsigned emptyVao_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colourBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    glm::ivec2 framebufferSize_{0};
    std::size_t drawnObjects_ = 0;
    glm::mat4 heldRecoil_{1.0f};  // this frame's kick of the weapon in hand, in world space
    // Kept between frames so that drawing allocates nothing once warmed up.
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> blended_;
    std::vector<DrawItem> held_;
    std::vector<DrawItem> grouped_;  // GroupByShape's other list
    std::vector<Shadow> shadowCandidates_;
    std::vector<glm::vec4> shadows_;
    std::vector<MeshInstance> instances_;  // this frame's, uploaded at once
    std::vector<InstanceRun> runs_;
};

// How far the held weapon is kicked, 0 at rest and 1 at the top of the kick, `seconds`
// after a shot: a sharp rise and a slower settle.
float RecoilKick(double seconds);

}  // namespace fo::frontend
