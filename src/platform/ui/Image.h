#pragma once
// A picture: a sprite of the atlas, tinted by the colour, optionally filled only in part
// (progress bars, radial timers). With alphaHitTestMinimumThreshold above 0, taps on
// pixels of the sprite whose alpha is below it pass through, so the transparent corners
// of a round button do not take taps. The fill does not change where the image takes taps.

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <string_view>

namespace fo {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial360 the edge
// the sweep starts at.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::string spriteName) : spriteName_(std::move(spriteName)) {}

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float alphaHitTestMinimumThreshold = 0.0f;

    // The picture by atlas name ("" shows a plain rectangle of the colour). Resolved through
    // the UI system's atlas when first needed; unknown names show the placeholder.
    void SetSprite(std::string_view name);
    // A picture held directly (the game's lists of pictures).
    void SetSprite(SpritePtr sprite);
    const std::string& spriteName() const { return spriteName_; }
    // Null while no picture is set or no UI system is there to resolve the name.
    SpritePtr sprite() const;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Whether a point of the picture, as fractions (0, 0) bottom-left .. (1, 1), is shown
    // under the current fill (always, for a Simple image).
    bool IsFilledAt(glm::vec2 uv) const;

    bool IsRaycastLocationValid(const Rect2D& rect, glm::vec2 point) const override;

private:
    std::string spriteName_;
    mutable SpritePtr sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace fo
