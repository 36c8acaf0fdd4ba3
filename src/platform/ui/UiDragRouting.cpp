// UiSystem's drags: which drag surface a pointer that goes down belongs to until it lifts.

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragSurface.h"
#include "platform/ui/UiSystem.h"

namespace fo {
namespace {

// The nearest switched-on surface on the object or above it, up to its canvas.
DragSurface* SurfaceOf(GameObject& target, const Canvas* canvas) {
    for (GameObject* o = &target; o; o = o->parent()) {
        if (DragSurface* surface = o->GetComponent<DragSurface>();
            surface && surface->IsActiveAndEnabled()) {
            return surface;
        }
        if (canvas && o == &canvas->gameObject()) {
            break;
        }
    }
    return nullptr;
}

}  // namespace

bool UiSystem::BeginDrag(int pointer, glm::vec2 screen) {
    EndDrag(pointer);  // a pointer the caller lost track of starts afresh
    const UiHit hit = HitTest(screen.x, screen.y);
    if (!hit.target) {
        return false;
    }
    DragSurface* surface = SurfaceOf(*hit.target, hit.canvas);
    if (!surface) {
        return false;
    }
    drags_[pointer] = Ref<DragSurface>(surface);
    surface->BeginDrag(pointer, screen);
    return true;
}

void UiSystem::MoveDrag(int pointer, glm::vec2 screen) {
    auto it = drags_.find(pointer);
    if (it == drags_.end()) {
        return;
    }
    if (DragSurface* surface = it->second.Get()) {
        surface->MoveDrag(pointer, screen);
    } else {
        drags_.erase(it);
    }
}

void UiSystem::EndDrag(int pointer) {
    auto it = drags_.find(pointer);
    if (it == drags_.end()) {
        return;
    }
    DragSurface* surface = it->second.Get();
    drags_.erase(it);
    if (surface) {
        surface->EndDrag(pointer);
    }
}

}  // namespace fo
