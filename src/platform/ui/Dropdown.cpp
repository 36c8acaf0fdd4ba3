/*
 * Keeps the chosen index and its caption in step, and builds the open list as temporary objects
 * under the root canvas. Value changes from code, from the player and from list items meet in
 * Apply, which clamps, refreshes the caption and then notifies. TapAt switches between Show and
 * Hide, and the list reference alone tells whether the list is open.
 */
#include "platform/ui/Dropdown.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace fo {

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // The inner max keeps the upper bound at 0 for an empty list, as clamp needs low <= high.
    // Value 4 with three new options becomes 2.
    value_ = std::clamp(value_, 0, std::max(static_cast<int>(options_.size()) - 1, 0));
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // The index stays, but a caption left blank by an empty list now shows option 0.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    Apply(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Apply(value, false);
}

bool Dropdown::Choose(int index) {
    if (!IsInteractable()) {
        return false;
    }
    SetValue(index);
    // True means the choice was accepted, even if the value was already the same and no event ran.
    return true;
}

void Dropdown::Apply(int value, bool notify) {
    const int last = std::max(static_cast<int>(options_.size()) - 1, 0);
    const int clamped = std::clamp(value, 0, last);
    if (clamped != value) {
        Log::Errorf("value {} of drop-down \"{}\" is outside its {} options; set to {}", value,
                    gameObject().Path(), options_.size(), clamped);
    }
    // Compared after clamping: with three options and value 2, setting 7 logs an error but runs no
    // event.
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    // Value and caption are updated before the event, so listeners already see the new state.
    RefreshShownValue();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::SetCaptionText(Text* caption) {
    caption_ = caption;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = caption_.Get()) {
        const bool has = value_ >= 0 && value_ < static_cast<int>(options_.size());
        caption->SetText(has ? options_[value_] : std::string());
    }
}

bool Dropdown::TapAt(const Rect2D& /*rect*/, glm::vec2 /*point*/) {
    if (!IsInteractable()) {
        return false;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
    return true;
}

void Dropdown::Show() {
    if (IsExpanded()) {
        return;
    }
    Canvas* canvas = RootCanvasOf(gameObject());
    UiSystem* ui = engine().services().Get<UiSystem>();
    Rect2D ownRect{};
    bool placed = false;
    if (ui) {
        if (std::optional<Rect2D> r = ui->CanvasRectOf(gameObject())) {
            ownRect = r.value_or(Rect2D{});
            placed = true;
        }
    }
    if (!canvas || !placed) {
        Log::Warningf("drop-down \"{}\" cannot open: it is not on a canvas of the UI system",
                      gameObject().Path());
        return;
    }
    GameObject& root = canvas->gameObject();
    const Rect2D rootRect = ui->RootRect(*canvas);
    const Rect2D* own = &ownRect;

    GameObject* blocker = CreateUiObject(root, "Blocker");
    // Fully transparent, yet it still takes taps, because hit testing ignores the colour's alpha.
    blocker->AddComponent<Image>()->color = Color::Clear();
    // The blocker hangs from the canvas and not from this object, so its listener checks a Ref
    // instead of trusting a raw pointer.
    Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (self) {
            self->Hide();
        }
    });

    const float itemHeight = own->size.y;
    const float height = itemHeight * static_cast<float>(options_.size());
    // Bottom-left corner of a list hanging below the control. With the control's bottom at 100,
    // height 40 and five options, the list is 200 tall and y is -100; on a canvas from 0 to 1080
    // it flips up to 140.
    glm::vec2 at{own->min.x, own->min.y - height};
    if (at.y < rootRect.min.y && own->max().y + height <= rootRect.max().y) {
        at.y = own->max().y;  // no room below: open upwards
    }
    // Room neither way: the list slides to stay on the canvas, every entry within reach.
    at.y = std::clamp(at.y, rootRect.min.y, std::max(rootRect.min.y, rootRect.max().y - height));
    GameObject* list = root.engine().CreateObject("Dropdown List", &root);
    // The anchored position counts from the root's bottom-left corner, hence the subtraction of
    // its minimum.
    UiRect::Anchored(*list, Anchor::BottomLeft, at - rootRect.min, {own->size.x, height});
    list->AddComponent<Image>("Background");
    BuildItems(*list, itemHeight);
    blocker_ = blocker;
    list_ = list;
}

void Dropdown::BuildItems(GameObject& list, float itemHeight) {
    Ref<Dropdown> self(this);
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        Button* item =
            CreateButton(list, "Item " + std::to_string(i) + ": " + options_[i], options_[i],
                         Anchor::TopLeft, {0, -itemHeight * i}, {0, itemHeight});
        UiRect& r = UiRect::Of(item->gameObject());
        // With a size of 0 across, stretching the anchors makes the item as wide as the list.
        r.anchorMax.x = 1.0f;  // full width of the list
        item->onClick.AddListener([self, i] {
            if (self) {
                self->SetValue(i);
                self->Hide();
            }
        });
    }
}

void Dropdown::Hide() {
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* o = part->Get()) {
            // Switched off first, so the part stops showing and taking taps without depending on
            // when destruction completes.
            o->SetActive(false);
            engine().Destroy(o);
        }
        // Clearing the reference makes IsExpanded false at once; calling Hide on a closed list
        // does nothing.
        part->Reset();
    }
}

void Dropdown::OnDisable() {
    // The list is not a child of this object, so it would stay open after the control is switched
    // off.
    Hide();
}

}  // namespace fo
