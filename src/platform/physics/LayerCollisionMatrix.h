#pragma once
// Which layer pairs make contacts. Every pair collides until told otherwise; the matrix is
// symmetric. Queries (ray casts, overlaps) ignore it: they take their own layer mask.

#include "platform/engine/Layers.h"

#include <array>

namespace fo {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix();

    // Layers outside 0-31 are logged and ignored.
    void Set(int a, int b, bool collide);
    bool Collide(int a, int b) const;
    // Every layer `layer` makes contacts with.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<LayerMask, Layer::kCount> rows_;
};

}  // namespace fo
