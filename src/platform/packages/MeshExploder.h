#pragma once
// Blows a mesh apart: the object's look is replaced by `pieceCount` cube pieces filling its
// bounds (a grid, as even as the count allows), each with a box collider and a rigid body
// pushed outwards by an explosion force from the object's centre. The original stays in the
// scene but is hidden: its renderers stop drawing and its colliders are switched off, so
// nothing hits it again. Pieces are removed after `pieceLifetime` seconds of game time.
// An object blows apart once; later calls do nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace fo::packages {

class MeshExploder : public Component {
public:
    int pieceCount = 8;
    float explosionForce = 400.0f;
    float explosionRadius = 6.0f;
    float upwardsModifier = 1.0f;
    float totalMass = 8.0f;  // shared among the pieces
    float pieceLifetime = 6.0f;

    // Raised once, after the pieces exist.
    Event<> onExploded;

    // The pieces made (empty when it had blown apart already or has no renderer).
    std::vector<GameObject*> Explode();
    bool exploded() const { return exploded_; }
    const std::vector<Ref<GameObject>>& pieces() const { return pieces_; }

    std::string TypeName() const override { return "MeshExploder"; }

private:
    void HideOriginal();

    bool exploded_ = false;
    std::vector<Ref<GameObject>> pieces_;
};

}  // namespace fo::packages
