/*
 * Replaces one rendered object by a grid of cubes that fly apart. Explode measures the renderer's
 * world box, cuts it into equal cells, hides the original, then builds one cube per cell and hands
 * it to AddPiecePhysics for its collider, mass and push. The exploded_ flag guards the whole
 * sequence, and onExploded is raised after the last piece is made.
 */
#include "platform/packages/MeshExploder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/packages/PiecePhysics.h"
#include "platform/ui/MeshRenderer.h"

#include <algorithm>

namespace fo::packages {

namespace {

// The smallest n with n * n * n >= count: the grid side.
int GridSide(int count) {
    // A count of 8 gives side 2 and a count of 9 gives side 3; counts of 1 or less give 1.
    int side = 1;
    while (side * side * side < count) {
        ++side;
    }
    return side;
}

}  // namespace

std::vector<GameObject*> MeshExploder::Explode() {
    std::vector<GameObject*> made;
    if (exploded_) {
        return made;
    }
    auto* renderer = gameObject().GetComponentInChildren<MeshRenderer>();
    if (!renderer) {
        Log::Warningf("MeshExploder on {}: nothing to blow apart (no MeshRenderer)",
                      gameObject().Path());
        return made;
    }
    // Set only once a renderer is found, so a call that found none can be repeated later.
    exploded_ = true;
    // Corners only: Bounds' member functions are not used here (see PiecePhysics.h).
    const RenderBounds bounds = renderer->WorldBounds();
    // At least one piece, which also keeps the mass division below away from zero.
    const int count = std::max(1, pieceCount);
    const int side = GridSide(count);
    const glm::vec3 cell = (bounds.max - bounds.min) / static_cast<float>(side);
    const PieceBlast blast{(bounds.min + bounds.max) * 0.5f, explosionForce, explosionRadius,
                           upwardsModifier};
    const float mass = totalMass / static_cast<float>(count);
    HideOriginal();

    for (int i = 0; i < count; ++i) {
        // X runs fastest, then Y, then Z: with side 2, piece 5 gets cell (1, 0, 1). A count that
        // is no perfect cube leaves the last cells empty.
        const glm::vec3 index(i % side, (i / side) % side, i / (side * side));
        GameObject* piece =
            engine().CreateObject(gameObject().name() + " Piece " + std::to_string(i));
        piece->SetLayer(gameObject().layer());
        piece->transform().SetPosition(bounds.min + (index + 0.5f) * cell);
        // A flat mesh has a cell of zero thickness on one axis; the floor keeps its pieces solid.
        piece->transform().SetLocalScale(glm::max(cell, glm::vec3(0.01f)));
        piece->AddComponent<MeshRenderer>(PrimitiveType::Cube, renderer->color);
        AddPiecePhysics(*piece, mass, blast);
        engine().Destroy(piece, pieceLifetime);
        pieces_.emplace_back(piece);
        made.push_back(piece);
    }
    onExploded.Invoke();
    return made;
}

void MeshExploder::HideOriginal() {
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        r->visible = false;
    }
    DisableColliders(gameObject());
}

}  // namespace fo::packages
