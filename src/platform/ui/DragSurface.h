#pragma once
// A UI object that follows pointer drags: a drag begins when a pointer goes down on it, moves
// with the pointer (each move reports how far it went since the last one) and ends when the
// pointer lifts. Several pointers may drag one surface at once; each is its own drag.
// Switching the surface off ends its drags, so listeners always see an end for every begin.
//
// UiSystem::BeginDrag finds the surface under a pointer; on-screen controls that own their
// touches (the look pad) drive their own surface directly.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <glm/glm.hpp>

#include <map>

namespace fo {

struct PointerDrag {
    int pointer = 0;
    glm::vec2 start{0.0f};     // where the drag began, screen pixels
    glm::vec2 position{0.0f};  // where the pointer is now
    glm::vec2 delta{0.0f};     // moved since the previous event of this drag (0 at begin)
};

class DragSurface : public Component {
public:
    Event<const PointerDrag&> onBeginDrag;
    Event<const PointerDrag&> onDrag;
    Event<const PointerDrag&> onEndDrag;

    // Ignored while the surface is switched off, or when the pointer already drags it.
    void BeginDrag(int pointer, glm::vec2 screen);
    // Ignored for a pointer that is not dragging this surface, and for no movement.
    void MoveDrag(int pointer, glm::vec2 screen);
    void EndDrag(int pointer);

    bool IsDragging() const { return !drags_.empty(); }
    bool IsDragging(int pointer) const { return drags_.contains(pointer); }

    std::string TypeName() const override { return "DragSurface"; }

protected:
    void OnDisable() override;

private:
    std::map<int, PointerDrag> drags_;
};

}  // namespace fo
