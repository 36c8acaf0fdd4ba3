#pragma once
// A text label. The renderer lays the glyphs out inside the rect by the alignment.

#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace fo {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text() { color = Color::Rgba8(50, 50, 50); }
    explicit Text(std::string text) : Text() { text_ = std::move(text); }

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_ = std::string(text); }

private:
    std::string text_;
};

}  // namespace fo
