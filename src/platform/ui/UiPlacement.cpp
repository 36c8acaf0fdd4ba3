/*
 * Places UI objects one tree step at a time. Root starts the walk with no clipping, and Child
 * turns a parent's placement into a child's: its laid-out rect, the accumulated scale and offset,
 * and the clip passed down. Callers must therefore go from the canvas towards the leaves.
 */
#include "platform/ui/UiPlacement.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiRect.h"

namespace fo {
namespace {

// Far larger than any screen: the root does not clip.
const Rect2D kUnclipped{glm::vec2(-1e9f), glm::vec2(2e9f)};

Rect2D Map(const UiPlacement& p, const Rect2D& local) {
    const glm::vec2 a = p.offset + p.scale * local.min;
    const glm::vec2 b = p.offset + p.scale * local.max();
    // A negative scale swaps the corners; min and abs keep the size positive.
    return {glm::min(a, b), glm::abs(b - a)};
}

bool Clips(const GameObject& object) {
    return object.GetComponent<RectMask>() || object.GetComponent<PagedScrollView>();
}

}  // namespace

UiPlacement UiPlacement::Root(const Rect2D& rootRect) {
    return Root(rootRect, rootRect);
}

UiPlacement UiPlacement::Root(const Rect2D& rootRect, const Rect2D& screenRect) {
    UiPlacement p;
    p.local = rootRect;
    p.rect = rootRect;
    p.clip = kUnclipped;
    p.childClip = kUnclipped;
    p.screen = screenRect;
    return p;
}

UiPlacement UiPlacement::Child(const GameObject& child) const {
    UiPlacement p = *this;
    p.clip = childClip;
    if (const UiRect* r = child.GetComponent<UiRect>(); r && r->fillsScreen) {
        // The screen in this object's local units: the inverse of Map.
        p.local = {(screen.min - offset) / scale, screen.size / scale};
        p.rect = screen;
    } else if (r) {
        p.local = r->Place(local);
        const glm::vec2 s{child.transform().LocalScale()};
        const glm::vec2 pivotAt = p.local.min + p.local.size * r->pivot;
        p.scale = scale * s;
        // Keeps the pivot fixed while scaling: with scale 1, offset 0, pivotAt 50 and s 2 the new
        // offset is -50, so 50 still maps to 50.
        p.offset = offset + scale * (pivotAt - pivotAt * s);
        p.rect = Map(p, p.local);
    }
    p.childClip = Clips(child) ? p.clip.Intersect(p.rect) : p.clip;
    return p;
}

}  // namespace fo
