#pragma once
// A spawned explosion (the remote bomb's). Everything happens once, before its first frame:
// it turns to its rotation, plays one of its sounds (never the first: the one played last is
// moved to the front so the next explosion picks another), pushes every rigid body in its
// radius, blows apart the demolition targets ("Exploder") there, hurts every enemy part on
// layer 13 by damage through each damage handler it carries, and sends "Damage" to what
// carries no enemy handler. The object goes after lifetime seconds.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {
class Collider;
}

class Explosion : public fo::Component {
public:
    float radius = 5.0f;
    float power = 200.0f;
    float lifetime = 5.0f;
    float damage = 150.0f;
    std::vector<fo::AudioClipPtr> explodeSounds;  // at least two
    glm::vec3 rotation{0.0f};                     // degrees

    std::string TypeName() const override { return "Explosion"; }

protected:
    void Start() override;

private:
    void PlaySound();
    void Reach(fo::Collider& collider);
    // Damage through the enemy handlers on the object; false when it carries none.
    bool HurtEnemy(fo::GameObject& object);
};

inline constexpr const char* kExplosionTemplate = "Explosion";
