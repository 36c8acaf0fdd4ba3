/*
 * Keeps at most one full-screen ad together with its close and click handlers: Occupy fills the
 * slot, and Close or Clear empties it.
 */
#include "platform/sdk/sandbox/FullScreenSlot.h"

namespace fo::sandbox {

std::optional<std::uint64_t> FullScreenSlot::Occupy(ShowingAd ad, CloseHandler onClose,
                                                    ClickHandler onClick) {
    if (current_) {
        return std::nullopt;
    }
    // Serials start at 1 and are not reused, so a timed close meant for ad 1 does nothing once ad
    // 2 is up.
    ad.serial = nextSerial_++;
    current_ = std::move(ad);
    onClose_ = std::move(onClose);
    onClick_ = std::move(onClick);
    return current_->serial;
}

bool FullScreenSlot::Close(WatchOutcome outcome) {
    if (!current_) {
        return false;
    }
    // Free the screen first: a close handler may put the next ad up (app-open reloads).
    CloseHandler handler = std::move(onClose_);
    current_.reset();
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onClose_ = nullptr;
    onClick_ = nullptr;
    if (handler) {
        handler(outcome);
    }
    return true;
}

bool FullScreenSlot::CloseIf(std::uint64_t serial, WatchOutcome outcome) {
    if (!current_ || current_->serial != serial) {
        return false;
    }
    return Close(outcome);
}

bool FullScreenSlot::Click() {
    if (!current_) {
        return false;
    }
    // A click counts even without a handler.
    if (onClick_) {
        onClick_();
    }
    return true;
}

void FullScreenSlot::Clear() {
    current_.reset();
    onClose_ = nullptr;
    onClick_ = nullptr;
}

}  // namespace fo::sandbox
