#pragma once
// The system share sheet: a title and a text. Every share is recorded; a presenter (the
// desktop front end's dialog, which also copies to the clipboard) may show it.

#include <functional>
#include <string>
#include <vector>

namespace fo::share {

struct ShareRequest {
    std::string title;
    std::string text;
    // What the sheet receives: the title, a line break, the text.
    std::string SheetText() const { return title + "\n" + text; }
};

class ShareSheet {
public:
    using Presenter = std::function<void(const ShareRequest&)>;

    void Share(std::string title, std::string text);
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    const std::vector<ShareRequest>& History() const { return history_; }

private:
    Presenter presenter_;
    std::vector<ShareRequest> history_;
};

}  // namespace fo::share
