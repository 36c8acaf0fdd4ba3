#pragma once
// A paged list that snaps to one page at a time (a scroll-snap view). The pages are the
// children of its content object; each page fills the view, page i sits i view-widths
// (or heights) along, and the content shifts so the current page shows. The view clips
// its content, so pages out of view take no taps.
//
// startingPage is the page the view opens at: chosen before it opens, applied each time
// the view is enabled, and also when it is chosen after enabling but before the view's
// first frame (scenes set it while they start up).

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace fo {

class GameObject;

enum class ScrollDirection { Horizontal, Vertical };

class PagedScrollView : public Component {
public:
    Event<int> onPageChanged;
    ScrollDirection direction = ScrollDirection::Horizontal;

    // The object whose children are the pages; by default the view's first child.
    void SetContent(GameObject* content);
    GameObject* content() const;

    int pageCount() const;
    int currentPage() const { return currentPage_; }

    int startingPage() const { return startingPage_; }
    void SetStartingPage(int page);

    void NextPage();      // stays on the last page
    void PreviousPage();  // stays on the first page
    // Pages outside 0..pageCount-1 are clamped with a warning.
    void GoToPage(int page);
    // Re-places the pages and the content (after pages were added or removed).
    void Refresh();

protected:
    void OnEnable() override;

private:
    void Show(int page);

    Ref<GameObject> content_;
    int currentPage_ = 0;
    int startingPage_ = 0;
};

}  // namespace fo
