#include "platform/ui/ScreenReservations.h"

#include <array>

namespace fo {
namespace {

float Area(const Rect2D& r) {
    return r.size.x * r.size.y;
}

// What is left of `safe` beside `held` on each of its four sides.
std::array<Rect2D, 4> SidesOf(const Rect2D& safe, const Rect2D& held) {
    const glm::vec2 lo = safe.min;
    const glm::vec2 hi = safe.max();
    return {{
        {lo, {safe.size.x, held.min.y - lo.y}},                      // below
        {{lo.x, held.max().y}, {safe.size.x, hi.y - held.max().y}},  // above
        {lo, {held.min.x - lo.x, safe.size.y}},                      // left of it
        {{held.max().x, lo.y}, {hi.x - held.max().x, safe.size.y}},  // right of it
    }};
}

}  // namespace

Rect2D SafeAreaOf(glm::vec2 screen, const std::vector<ReservedArea>& reserved) {
    Rect2D safe{glm::vec2(0.0f), screen};
    for (const ReservedArea& area : reserved) {
        const Rect2D held = safe.Intersect(area.rect);
        if (held.size.x <= 0 || held.size.y <= 0) {
            continue;
        }
        Rect2D best{safe.min, glm::vec2(0.0f)};
        for (const Rect2D& side : SidesOf(safe, held)) {
            if (side.size.x > 0 && side.size.y > 0 && Area(side) > Area(best)) {
                best = side;
            }
        }
        safe = best;
    }
    return safe;
}

}  // namespace fo
