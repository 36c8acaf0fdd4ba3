/*
 * Keeps one bit mask per layer and stores a pair's answer in both layers' rows, so Set writes two
 * rows and Collide needs to read just one.
 */
#include "platform/physics/LayerCollisionMatrix.h"

#include "platform/engine/Log.h"

namespace fo {
namespace {

bool Valid(int layer) {
    return layer >= 0 && layer < Layer::kCount;
}

}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    rows_.fill(kAllLayers);
}

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) {
        Log::Errorf("layer collision {}-{} ignored: layers are 0-31", a, b);
        return;
    }
    if (collide) {
        // Set(3, 5, true) puts bit 5 in row 3 and bit 3 in row 5.
        rows_[a] |= MaskOf(b);
        rows_[b] |= MaskOf(a);
    } else {
        rows_[a] &= ~MaskOf(b);
        rows_[b] &= ~MaskOf(a);
    }
}

bool LayerCollisionMatrix::Collide(int a, int b) const {
    return Valid(a) && Valid(b) && (rows_[a] & MaskOf(b)) != 0;
}

LayerMask LayerCollisionMatrix::CollisionMask(int layer) const {
    return Valid(layer) ? rows_[layer] : 0u;
}

}  // namespace fo
