/*
 * Stores and logs each share, then hands the stored entry to the presenter if one is set.
 */
#include "platform/sdk/share/ShareSheet.h"

#include "platform/engine/Log.h"

namespace fo::share {

void ShareSheet::Share(std::string title, std::string text) {
    history_.push_back({std::move(title), std::move(text)});
    Log::Infof("Share sheet: {}", history_.back().SheetText());
    if (presenter_) {
        presenter_(history_.back());
    }
}

}  // namespace fo::share
