/*
 * Keeps one PointerDrag per pointer id and turns begin, move and end calls into events; the map is
 * updated before listeners run, so they see the new state.
 */
#include "platform/ui/DragSurface.h"

#include <vector>

namespace fo {

void DragSurface::BeginDrag(int pointer, glm::vec2 screen) {
    if (!IsActiveAndEnabled() || drags_.contains(pointer)) {
        return;
    }
    PointerDrag drag{pointer, screen, screen, glm::vec2(0.0f)};
    drags_[pointer] = drag;
    onBeginDrag.Invoke(drag);
}

void DragSurface::MoveDrag(int pointer, glm::vec2 screen) {
    auto it = drags_.find(pointer);
    if (it == drags_.end() || it->second.position == screen) {
        return;
    }
    it->second.delta = screen - it->second.position;
    it->second.position = screen;
    const PointerDrag drag = it->second;  // a listener may end the drag
    onDrag.Invoke(drag);
}

void DragSurface::EndDrag(int pointer) {
    auto it = drags_.find(pointer);
    if (it == drags_.end()) {
        return;
    }
    // Copied out first, because erasing destroys the record the end event reports.
    PointerDrag drag = it->second;
    drag.delta = glm::vec2(0.0f);
    drags_.erase(it);
    onEndDrag.Invoke(drag);
}

void DragSurface::OnDisable() {
    // EndDrag erases from drags_, which would invalidate the iterator of a loop over the map
    // itself.
    std::vector<int> pointers;
    for (const auto& [pointer, drag] : drags_) {
        pointers.push_back(pointer);
    }
    for (int pointer : pointers) {
        EndDrag(pointer);
    }
}

}  // namespace fo
