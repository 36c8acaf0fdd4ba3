/*
 * Resolves the image's picture and answers which of its points are filled and which take taps. A
 * sprite set by name is looked up on the first sprite() call and cached in sprite_; one set
 * directly skips the lookup. IsFilledAt and the tap test are independent, both working in
 * fractions of the rectangle.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fo {
namespace {

// Angle of uv around the centre, measured from the origin edge in the sweep's direction,
// as a fraction of a full turn (0..1).
float SweepFraction(glm::vec2 uv, FillOrigin origin, bool clockwise) {
    const glm::vec2 d = uv - glm::vec2(0.5f);
    float startAngle = 0.0f;  // direction of the origin edge from the centre
    switch (origin) {
        case FillOrigin::Bottom:
            startAngle = -0.5f * std::numbers::pi_v<float>;
            break;
        case FillOrigin::Right:
            startAngle = 0.0f;
            break;
        case FillOrigin::Top:
            startAngle = 0.5f * std::numbers::pi_v<float>;
            break;
        case FillOrigin::Left:
            startAngle = std::numbers::pi_v<float>;
            break;
    }
    // From Bottom, clockwise, the left edge's middle (0, 0.5) has angle pi; less -pi/2 that is 1.5
    // pi, negated -1.5 pi, wrapped 0.5 pi, so the result is 0.25.
    float angle = std::atan2(d.y, d.x) - startAngle;
    if (clockwise) {
        angle = -angle;
    }
    const float turn = 2.0f * std::numbers::pi_v<float>;
    angle = std::fmod(angle, turn);
    // fmod keeps the sign of its input, so negative angles need one more turn.
    if (angle < 0) {
        angle += turn;
    }
    return angle / turn;
}

}  // namespace

void Image::SetSprite(std::string_view name) {
    spriteName_ = std::string(name);
    // Drops the cached picture so that the next sprite() call looks up the new name.
    sprite_.reset();
}

void Image::SetSprite(SpritePtr sprite) {
    spriteName_ = sprite ? sprite->name() : std::string();
    sprite_ = std::move(sprite);
}

SpritePtr Image::sprite() const {
    if (!sprite_ && !spriteName_.empty()) {
        if (UiSystem* ui = engine().services().Get<UiSystem>()) {
            // Whatever the atlas returns is kept, placeholder included, until the next SetSprite.
            // Without a UI system nothing is cached and the next call tries again.
            sprite_ = ui->atlas().Get(spriteName_);
        }
    }
    return sprite_;
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::IsFilledAt(glm::vec2 uv) const {
    if (type != ImageType::Filled) {
        return true;
    }
    // The ends are settled before the comparisons below, which would miss uv.x = 1 at a full fill
    // from the left and still show it at an empty fill from the right.
    if (fillAmount_ >= 1.0f) {
        return true;
    }
    if (fillAmount_ <= 0.0f) {
        return false;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == FillOrigin::Right ? uv.x >= 1.0f - fillAmount_
                                                   : uv.x < fillAmount_;
        case FillMethod::Vertical:
            return fillOrigin == FillOrigin::Top ? uv.y >= 1.0f - fillAmount_ : uv.y < fillAmount_;
        case FillMethod::Radial360:
            return SweepFraction(uv, fillOrigin, fillClockwise) < fillAmount_;
    }
    return true;
}

bool Image::IsRaycastLocationValid(const Rect2D& rect, glm::vec2 point) const {
    if (!rect.Contains(point)) {
        return false;
    }
    if (alphaHitTestMinimumThreshold <= 0.0f) {
        return true;
    }
    const SpritePtr picture = sprite();
    // Without a picture or an area there is no pixel to test, and the division below needs a
    // non-zero size.
    if (!picture || rect.size.x <= 0 || rect.size.y <= 0) {
        return true;
    }
    const glm::vec2 uv = (point - rect.min) / rect.size;
    return picture->AlphaAt(uv) >= alphaHitTestMinimumThreshold;
}

}  // namespace fo
