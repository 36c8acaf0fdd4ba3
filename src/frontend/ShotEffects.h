#pragma once
// What a shot and a blast look like, which the kit leaves to the renderer: a muzzle flash at
// the player's gun with a tracer along the aim and a spark where it lands; a soldier's muzzle
// flash with its tracer streaking to where the round went; a flash, a fireball, flying debris
// and smoke rising where something went off. It listens to the scene's kit events (every round
// fired, every explosion) and ages the effects on the engine's unscaled clock, so they finish
// even while the game is paused.

#include "platform/app/GraphicsQuality.h"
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

enum class GlowShape { Sphere, Beam, Chunk };

// One shape to draw this frame in its own light: a sphere (flash, spark, smoke), a beam from
// `from` to `to` (tracer), or a tumbling chunk of debris at `from` turned by `to.x` radians.
struct Glow {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float radius = 0.1f;
    glm::vec4 color{1.0f};
    GlowShape shape = GlowShape::Sphere;
    bool held = false;  // at the weapon in hand: drawn with it, over the world
};

class ShotEffects {
public:
    // The most smoke puffs and debris chunks of one blast, at full effect detail.
    static constexpr int kSmokePuffs = 8;
    static constexpr int kDebrisChunks = 14;

    ~ShotEffects();
    // Follows the scene's kit events (scenes come and go) and ages the effects.
    void Update(Engine& engine);
    // Share of smoke and debris drawn (the quality level's effect detail, 0..1).
    void SetDetail(float detail) { detail_ = glm::clamp(detail, 0.0f, 1.0f); }
    // How long each effect shows (the content's).
    void SetLifetimes(const EffectLifetimes& lifetimes) { lifetimes_ = lifetimes; }
    const EffectLifetimes& lifetimes() const { return lifetimes_; }
    // The shapes of every live effect, into `out` (cleared first; its storage is reused).
    void Shapes(std::vector<Glow>& out) const;
    // Seconds since the player's gun last fired (large when it never did), for its recoil.
    double SincePlayerShot() const { return now_ - lastPlayerShot_; }

private:
    struct Shot {
        glm::vec3 muzzle;
        glm::vec3 end;
        bool hit;
        double firedAt;
        bool flesh = false;  // the round hit a soldier
    };
    struct Explosion {
        glm::vec3 centre;
        float radius;
        double wentOffAt;
    };
    void OnFired(Engine& engine);
    void AddPlayerShot(const Shot& s, std::vector<Glow>& out) const;
    void AddSoldierShot(const Shot& s, std::vector<Glow>& out) const;
    void AddExplosionShapes(const Explosion& e, std::vector<Glow>& out) const;
    void AddDebris(const Explosion& e, float size, std::vector<Glow>& out) const;
    int Share(int most) const;
    void Unsubscribe();
    // Listens to `current` (null: to nothing) unless it already does.
    void Follow(Engine& engine, kit::KitEvents* current);

    Ref<kit::KitEvents> events_;
    // The scene's events are looked for (a walk of the scene) only when the ones held went or
    // a scene was loaded since the last look, not twice every frame.
    int scenesLoadedAtLook_ = -1;
    bool looked_ = false;
    bool following_ = false;  // events_ was set to live events (so its going is noticed)
    std::uint64_t listener_ = 0;
    std::uint64_t soldierListener_ = 0;
    std::uint64_t explosionListener_ = 0;
    std::vector<Shot> shots_;
    std::vector<Shot> soldierShots_;
    std::vector<Explosion> explosions_;
    double now_ = 0.0;
    double lastPlayerShot_ = -1e9;
    float detail_ = 1.0f;
    EffectLifetimes lifetimes_;
};

}  // namespace fo::frontend
