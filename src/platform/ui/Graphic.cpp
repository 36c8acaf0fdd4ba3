/*
 * The default hit test accepts the whole rectangle, whatever is drawn there.
 */
#include "platform/ui/Graphic.h"

namespace fo {

bool Graphic::IsRaycastLocationValid(const Rect2D& rect, glm::vec2 point) const {
    return rect.Contains(point);
}

}  // namespace fo
