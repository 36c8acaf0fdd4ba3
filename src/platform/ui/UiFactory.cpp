#include "platform/ui/UiFactory.h"

#include "platform/engine/Engine.h"

namespace fo {
namespace {

GameObject& Child(GameObject& parent, std::string name) {
    return *parent.engine().CreateObject(std::move(name), &parent);
}

Text& CenteredLabel(GameObject& parent, std::string name, std::string_view text) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Stretch(o);
    Text* t = o.AddComponent<Text>(std::string(text));
    t->alignment = TextAnchor::MiddleCenter;
    return *t;
}

}  // namespace

Canvas* CreateCanvas(Engine& engine, std::string name, int sortingOrder) {
    GameObject* o = engine.CreateObject(std::move(name));
    o->SetLayer(5);  // the UI layer
    UiRect::Stretch(*o);
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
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
    return o.AddComponent<Text>(std::string(text));
}

Button* CreateButton(GameObject& parent, std::string name, std::string_view label, Anchor anchor,
                     glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    o.AddComponent<Image>("UISprite");
    Button* button = o.AddComponent<Button>();
    CenteredLabel(o, "Text", label);
    return button;
}

Toggle* CreateToggle(GameObject& parent, std::string name, std::string_view label, Anchor anchor,
                     glm::vec2 position, glm::vec2 size) {
    GameObject& o = Child(parent, std::move(name));
    UiRect::Anchored(o, anchor, position, size);
    Toggle* toggle = o.AddComponent<Toggle>();
    const float box = size.y;
    GameObject& background = Child(o, "Background");
    UiRect::Anchored(background, Anchor::Left, {0, 0}, {box, box});
    background.AddComponent<Image>("UISprite");
    GameObject& check = Child(background, "Checkmark");
    UiRect::Stretch(check, box * 0.1f);
    toggle->SetGraphic(check.AddComponent<Image>("Checkmark"));
    Text& text = CenteredLabel(o, "Label", label);
    text.alignment = TextAnchor::MiddleLeft;
    UiRect& labelRect = UiRect::Of(text.gameObject());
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
    Text& caption = CenteredLabel(o, "Label", "");
    caption.alignment = TextAnchor::MiddleLeft;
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
    handleRect.sizeDelta = {size.y, 0};
    handle.AddComponent<Image>("Knob");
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
    for (int i = 0; i < pages; ++i) {
        UiRect::Stretch(Child(content, "Page " + std::to_string(i)));
    }
    PagedScrollView* view = o.AddComponent<PagedScrollView>();
    view->SetContent(&content);
    return view;
}

}  // namespace fo
