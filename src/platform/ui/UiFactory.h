#pragma once
// One-call builders for scene code: each makes the object tree of a standard control with
// stable child names (scripts address them by path) and returns the control.
//
//   Button        Image "UISprite" + child "Text"
//   Toggle        children "Background" (Image) > "Checkmark" (Image), and "Label"
//   Dropdown      Image "UISprite" + children "Label" (the caption) and "Arrow"
//   Slider        children "Background", "Fill", "Handle"
//   Paged view    Image + child "Content" with children "Page 0", "Page 1", ...

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace fo {

class Engine;
class GameObject;

// A root screen-overlay canvas laid out in the screen's safe area, its 1920x1080 reference
// fitted inside it (Canvas::fitSafeArea).
Canvas* CreateCanvas(Engine& engine, std::string name, int sortingOrder = 0);
// A child with a full-stretch UiRect and nothing else (a grouping node).
GameObject* CreateUiObject(GameObject& parent, std::string name);
// A full-stretch panel (inset by margin).
Panel* CreatePanel(GameObject& parent, std::string name, float margin = 0.0f);

// The dark screen under a panel that opens over another: "Backdrop", first child of the
// panel, over the whole screen, taking every tap so nothing behind shows through or acts.
Image* CreateBackdrop(GameObject& panel, Color color = Color::Rgba8(112, 120, 132));

Image* CreateImage(GameObject& parent, std::string name, std::string_view sprite, Anchor anchor,
                   glm::vec2 position, glm::vec2 size);
Text* CreateText(GameObject& parent, std::string name, std::string_view text, Anchor anchor,
                 glm::vec2 position, glm::vec2 size);
Button* CreateButton(GameObject& parent, std::string name, std::string_view label, Anchor anchor,
                     glm::vec2 position, glm::vec2 size);
Toggle* CreateToggle(GameObject& parent, std::string name, std::string_view label, Anchor anchor,
                     glm::vec2 position, glm::vec2 size);
Dropdown* CreateDropdown(GameObject& parent, std::string name, std::vector<std::string> options,
                         Anchor anchor, glm::vec2 position, glm::vec2 size);
Slider* CreateSlider(GameObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                     glm::vec2 size);
PagedScrollView* CreatePagedScrollView(GameObject& parent, std::string name, int pages,
                                       Anchor anchor, glm::vec2 position, glm::vec2 size);

}  // namespace fo
