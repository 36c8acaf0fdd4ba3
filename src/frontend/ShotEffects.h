#pragma once
// What a shot and a blast look like, which the kit leaves to the renderer: a muzzle flash at
// the gun, a tracer along the aim and a spark where it lands; a fireball where something went
// off and smoke rising after it. It listens to the scene's kit events (every round fired,
// every explosion) and aims the way the player's camera looks.

#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace fo {
class Engine;
namespace kit {
class KitEvents;
}
}  // namespace fo

namespace fo::frontend {

// One glowing shape to draw this frame: a sphere (flash, spark) or a beam from `from` to `to`.
struct Glow {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float radius = 0.1f;
    glm::vec4 color{1.0f};
    bool beam = false;
};

class ShotEffects {
public:
    ~ShotEffects();
    // Follows the scene's kit events (scenes come and go) and ages the effects.
    void Update(Engine& engine);
    // The shapes of every live effect.
    std::vector<Glow> Shapes() const;

private:
    struct Shot {
        glm::vec3 muzzle;
        glm::vec3 end;
        bool hit;
        double firedAt;
    };
    struct Explosion {
        glm::vec3 centre;
        float radius;
        double wentOffAt;
    };
    void OnFired(Engine& engine);
    void AddExplosionShapes(const Explosion& e, std::vector<Glow>& out) const;
    void Unsubscribe();

    Ref<kit::KitEvents> events_;
    std::uint64_t listener_ = 0;
    std::uint64_t explosionListener_ = 0;
    std::vector<Shot> shots_;
    std::vector<Explosion> explosions_;
    double now_ = 0.0;
};

}  // namespace fo::frontend
