/*
 * Shows one page at a time by shifting anchors rather than moving pages by pixels. The
 * page-changing calls and OnEnable all go through Show, which clamps the index, stores it and lets
 * Refresh lay everything out before the event runs.
 */
#include "platform/ui/PagedScrollView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace fo {

void PagedScrollView::SetContent(GameObject* content) {
    content_ = content;
    Refresh();
}

GameObject* PagedScrollView::content() const {
    if (GameObject* set = content_.Get()) {
        return set;
    }
    return gameObject().Child(0);
}

int PagedScrollView::pageCount() const {
    GameObject* c = content();
    return c ? static_cast<int>(c->children().size()) : 0;
}

void PagedScrollView::SetStartingPage(int page) {
    startingPage_ = page;
    // OnEnable has already shown the earlier starting page, so the new one is applied here; once
    // started, it waits for the next enable.
    if (IsActiveAndEnabled() && !started()) {
        Show(page);
    }
}

void PagedScrollView::NextPage() {
    // With no pages this passes -1, which Show clamps to 0.
    Show(std::min(currentPage_ + 1, pageCount() - 1));
}

void PagedScrollView::PreviousPage() {
    Show(std::max(currentPage_ - 1, 0));
}

void PagedScrollView::GoToPage(int page) {
    const int last = pageCount() - 1;
    if (page < 0 || page > std::max(last, 0)) {
        Log::Warningf("page {} of \"{}\" is outside 0-{}; clamped", page, gameObject().Path(),
                      std::max(last, 0));
    }
    Show(page);
}

void PagedScrollView::OnEnable() {
    Show(startingPage_);
}

void PagedScrollView::Show(int page) {
    const int clamped = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    // Showing the current page again still redoes the layout but raises no event.
    const bool changed = clamped != currentPage_;
    currentPage_ = clamped;
    Refresh();
    if (changed) {
        onPageChanged.Invoke(currentPage_);
    }
}

void PagedScrollView::Refresh() {
    GameObject* c = content();
    if (!c) {
        return;
    }
    const int axis = direction == ScrollDirection::Horizontal ? 0 : 1;
    // Horizontal pages run to the right; vertical pages run downwards.
    const float step = axis == 0 ? 1.0f : -1.0f;
    UiRect& contentRect = UiRect::Stretch(*c);
    // On horizontal page 2 the content's anchors go from 0..1 to -2..-1, while page 2 sits at 2..3
    // within it, so the two shifts cancel and that page fills the view.
    contentRect.anchorMin[axis] -= step * currentPage_;
    contentRect.anchorMax[axis] -= step * currentPage_;
    int index = 0;
    for (const auto& page : c->children()) {
        UiRect& r = UiRect::Stretch(*page);
        r.anchorMin[axis] += step * index;
        r.anchorMax[axis] += step * index;
        ++index;
    }
}

}  // namespace fo
