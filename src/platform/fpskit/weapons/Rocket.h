#pragma once
// A rocket in flight: moves straight on every physics step, checking the way ahead with a
// ray, and goes off through Blast where it first hits something (or at the end of its life).
// The blast reports the launcher's name ("RPG").

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace fo::kit {

class Rocket : public Component {
public:
    glm::vec3 velocity{0.0f, 0.0f, 40.0f};
    float lifetime = 5.0f;  // seconds of game time before it goes off by itself
    float blastRadius = 7.0f;
    float blastDamage = 200.0f;
    float blastForce = 1200.0f;
    std::string sourceName = "RPG";
    LayerMask hitMask = kAllLayers & ~MaskOf(Layer::kPlayer) & ~MaskOf(Layer::kIgnoreRaycast);
    Ref<GameObject> shooter;

    bool exploded() const { return exploded_; }
    void Explode(const glm::vec3& at);

    std::string TypeName() const override { return "Rocket"; }

protected:
    void FixedUpdate() override;

private:
    float age_ = 0.0f;
    bool exploded_ = false;
};

}  // namespace fo::kit
