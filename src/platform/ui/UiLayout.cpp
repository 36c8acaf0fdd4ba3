// UiSystem::Layout: every shown canvas laid out, back to front, as the renderer draws it.

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiSystem.h"

namespace fo {
namespace {

// Adds the object before its children, so children lie above their parent and later siblings above
// earlier ones. Objects without a graphic are listed too.
void Walk(const GameObject& object, const UiPlacement& placement, std::vector<UiElement>& out) {
    out.push_back({const_cast<GameObject*>(&object), placement.rect, placement.clip});
    for (const auto& child : object.children()) {
        // Checking the child's own flag is enough, because an inactive child ends the walk for its
        // whole subtree.
        if (child->activeSelf()) {
            Walk(*child, placement.Child(*child), out);
        }
    }
}

}  // namespace

std::vector<CanvasLayout> UiSystem::Layout() const {
    std::vector<CanvasLayout> layouts;
    LayoutInto(layouts);
    return layouts;
}

void UiSystem::LayoutInto(std::vector<CanvasLayout>& out) const {
    CanvasesInto(canvasScratch_);
    // Kept layouts keep their element lists' room; only a new canvas adds one.
    if (out.size() > canvasScratch_.size()) {
        out.resize(canvasScratch_.size());
    }
    while (out.size() < canvasScratch_.size()) {
        out.emplace_back();
    }
    for (std::size_t i = 0; i < canvasScratch_.size(); ++i) {
        Canvas* canvas = canvasScratch_[i];
        CanvasLayout& layout = out[i];
        layout.canvas = canvas;
        layout.scaleFactor = ScaleFactor(*canvas);
        layout.rootRect = RootRect(*canvas);
        layout.screenRect = ScreenRect(*canvas);
        layout.elements.clear();
        Walk(canvas->gameObject(), UiPlacement::Root(layout.rootRect, layout.screenRect),
             layout.elements);
    }
}

}  // namespace fo
