/*
 * Builds ready-made UI objects in code. Apart from the canvas, which is created without a parent,
 * each is a child of the object passed in: it gets a rect first, then its components. Compound
 * controls also build children for their pictures and labels, and hand the main component the ones
 * it drives: the tick of a toggle, the caption of a dropdown, the fill and handle of a slider.
 * Text sizes come from box heights given at creation and are not worked out again here.
 */
#include "platform/ui/UiFactory.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace fo {
namespace {

GameObject& Child(GameObject& parent, std::string name) {
    return *parent.engine().CreateObject(std::move(name), &parent);
}

// Labels are sized for the box they sit in (canvas units, a phone's 1920x1080 reference):
// the text's own default suits a far smaller canvas and reads as a few pixels on a phone.
int FontSizeFor(float boxHeight, float share) {
    // A box 80 high at a share of 0.42 gives 33.6, rounded to 34; one 20 high gives 8 and is
    // raised to 14.
    return std::max(14, static_cast<int>(std::lround(boxHeight * share)));
}

// The label stretches over its parent, so its own rect holds no height to read; the caller passes
// the parent's.
Text& CenteredLabel(GameObject& parent, std::string name, std::string_view text, float boxHeight) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Stretch(o);
    Text* t = o.AddComponent<Text>(std::string(text));
    t->alignment = TextAnchor::MiddleCenter;
    t->fontSize = FontSizeFor(boxHeight, 0.42f);
    return *t;
}

}  // namespace

Canvas* CreateCanvas(Engine& engine, std::string name, int sortingOrder) {
    GameObject* o = engine.CreateObject(std::move(name));
    o->SetLayer(5);  // the UI layer
    UiRect::Stretch(*o);
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->fitSafeArea = true;
    return canvas;
}

GameObject* CreateUiObject(GameObject& parent, std::string name) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Stretch(o);
    return &o;
}

Panel* CreatePanel(GameObject& parent, std::string name, float margin) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Stretch(o, margin);
    return o.AddComponent<Panel>();
}

Image* CreateBackdrop(GameObject& panel, Color color) {
    // A second call returns the backdrop already there and ignores the new colour. The result is
    // null if that child has no Image.
    if (GameObject* existing = panel.FindChild("Backdrop")) {
        return existing->GetComponent<Image>();
    }
    GameObject& o = Child(panel, "Backdrop");
    UiRect::Stretch(o).fillsScreen = true;
    // Puts it ahead of children the panel already has, so the backdrop may be added last.
    o.SetAsFirstSibling();
    Image* image = o.AddComponent<Image>();
    image->color = color;
    image->raycastTarget = true;
    return image;
}

Image* CreateImage(GameObject& parent, std::string name, std::string_view sprite, Anchor anchor,
                   glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    return o.AddComponent<Image>(std::string(sprite));
}

Text* CreateText(GameObject& parent, std::string name, std::string_view text, Anchor anchor,
                 glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    Text* label = o.AddComponent<Text>(std::string(text));
    // Half the box height, so a box 60 high gets size 30.
    label->fontSize = FontSizeFor(size.y, 0.5f);
    return label;
}

Button* CreateButton(GameObject& parent, std::string name, std::string_view label, Anchor anchor,
                     glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    o.AddComponent<Image>("UISprite");
    Button* button = o.AddComponent<Button>();
    CenteredLabel(o, "Text", label, size.y);
    return button;
}

Toggle* CreateToggle(GameObject& parent, std::string name, std::string_view label, Anchor anchor,
                     glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    Toggle* toggle = o.AddComponent<Toggle>();
    // The check box is a square as tall as the whole control: 60x60 in a toggle of 400x60.
    const float box = size.y;
    GameObject& background = Child(o, "Background");
    UiRect::Anchored(background, Anchor::Left, {0, 0}, {box, box});
    background.AddComponent<Image>("UISprite");
    GameObject& check = Child(background, "Checkmark");
    UiRect::Stretch(check, box * 0.1f);
    // A green tick on the white box: on and off must look different at a glance.
    Image* tick = check.AddComponent<Image>("Checkmark");
    tick->color = Color::Rgba8(36, 160, 70);
    // From here the toggle decides when the tick shows; a new toggle starts off.
    toggle->SetGraphic(tick);
    Text& text = CenteredLabel(o, "Label", label, size.y);
    text.alignment = TextAnchor::MiddleLeft;
    UiRect& labelRect = UiRect::Of(text.gameObject());
    // The rect spans the control, so the negative sizeDelta narrows it and the shift moves it
    // right. With a centred pivot and a box of 60, it is 72 narrower and moved by 36: the left
    // edge comes in by 72, leaving a gap of 12 after the box, and the right edge stays put.
    labelRect.anchoredPosition = {box * 0.6f, 0};
    labelRect.sizeDelta = {-box * 1.2f, 0};
    return toggle;
}

Dropdown* CreateDropdown(GameObject& parent, std::string name, std::vector<std::string> options,
                         Anchor anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    o.AddComponent<Image>("UISprite");
    Dropdown* dropdown = o.AddComponent<Dropdown>();
    Text& caption = CenteredLabel(o, "Label", "", size.y);
    caption.alignment = TextAnchor::MiddleLeft;
    // For a control 60 high the arrow is 36 square and sits 12 to the left of its anchor, matching
    // the 12 left above and below it.
    const float arrow = size.y * 0.6f;
    CreateImage(o, "Arrow", "DropdownArrow", Anchor::Right, {-size.y * 0.2f, 0}, {arrow, arrow});
    dropdown->SetCaptionText(&caption);
    dropdown->SetOptions(std::move(options));
    return dropdown;
}

Slider* CreateSlider(GameObject& parent, std::string name, Anchor anchor, glm::vec2 position,
                     glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    Slider* slider = o.AddComponent<Slider>();
    GameObject& background = Child(o, "Background");
    UiRect::Stretch(background);
    background.AddComponent<Image>("Background");
    GameObject& fill = Child(o, "Fill");
    UiRect::Stretch(fill);
    fill.AddComponent<Image>("UISprite");
    GameObject& handle = Child(o, "Handle");
    UiRect& handleRect = UiRect::Stretch(handle);
    // sizeDelta adds to the span between the anchors. Once the slider pins both horizontal anchors
    // at its value, the width is size.y alone, which makes the knob square.
    handleRect.sizeDelta = {size.y, 0};
    handle.AddComponent<Image>("Knob");
    // The slider moves these two rects to follow its value, so position set on them by hand does
    // not last.
    slider->SetFillRect(&UiRect::Of(fill));
    slider->SetHandleRect(&handleRect);
    return slider;
}

PagedScrollView* CreatePagedScrollView(GameObject& parent, std::string name, int pages,
                                       Anchor anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    o.AddComponent<Image>("Background");
    GameObject& content = Child(o, "Content");
    UiRect::Stretch(content);
    // Pages are named from "Page 0" and start stacked on the same rect. A count of zero or less
    // makes none.
    for (int i = 0; i < pages; ++i) {
        UiRect::Stretch(Child(content, "Page " + std::to_string(i)));
    }
    PagedScrollView* view = o.AddComponent<PagedScrollView>();
    // The pages already exist when the view receives its content.
    view->SetContent(&content);
    return view;
}

}  // namespace fo
