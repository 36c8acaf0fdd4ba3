// UiSystem::Layout: every shown canvas laid out, back to front, as the renderer draws it.

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiSystem.h"

namespace fo {
namespace {

void Walk(const GameObject& object, const UiPlacement& placement, std::vector<UiElement>& out) {
    out.push_back({const_cast<GameObject*>(&object), placement.rect, placement.clip});
    for (const auto& child : object.children()) {
        if (child->activeSelf()) {
            Walk(*child, placement.Child(*child), out);
        }
    }
}

}  // namespace

std::vector<CanvasLayout> UiSystem::Layout() const {
    std::vector<CanvasLayout> layouts;
    for (Canvas* canvas : Canvases()) {
        CanvasLayout layout;
        layout.canvas = canvas;
        layout.scaleFactor = ScaleFactor(*canvas);
        layout.rootRect = RootRect(*canvas);
        layout.screenRect = ScreenRect(*canvas);
        Walk(canvas->gameObject(), UiPlacement::Root(layout.rootRect, layout.screenRect),
             layout.elements);
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

}  // namespace fo
