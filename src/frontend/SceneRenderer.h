#pragma once
// Draws the 3D world the engine's scene holds, as the main camera sees it: a sky, every drawn
// render component lit by one sun with soft ambient light and blob shadows on the ground,
// and distance fog that melts into the horizon.

#include "frontend/GlProgram.h"
#include "frontend/PrimitiveMeshes.h"
#include "frontend/ShotEffects.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {
class Camera;
class Engine;
}  // namespace fo

namespace fo::frontend {

class SceneRenderer {
public:
    SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With no camera in the scene only the clear colour fills the screen (start-up screens
    // that are all canvas).
    // `glows` are the shot effects of this frame, drawn as light over the world.
    void Draw(Engine& engine, glm::ivec2 screen, const std::vector<Glow>& glows = {});

    std::size_t drawnObjects() const { return drawnObjects_; }

private:
    void DrawSky(const glm::mat4& viewProjection);
    void DrawGlows(const std::vector<Glow>& glows);

    GlProgram meshProgram_;
    GlProgram skyProgram_;
    PrimitiveMeshes meshes_;
    unsigned emptyVao_ = 0;
    std::size_t drawnObjects_ = 0;
};

}  // namespace fo::frontend
