#pragma once
// The phone's screen as full-screen ads see it: at most one ad covers it, from its show
// until it is closed (by its close control, by automation, or headless after its time).

#include "platform/sdk/sandbox/AdFormat.h"
#include "platform/sdk/sandbox/SandboxConfig.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace fo::sandbox {

// How long a full-screen ad counts down before its close control appears.
inline constexpr double kCloseControlAfterSeconds = 5.0;

struct ShowingAd {
    Network network = Network::Gma;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;  // the placement id on the second network
    double shownAt = 0;    // sandbox clock
    std::uint64_t serial = 0;
};

class FullScreenSlot {
public:
    // Called once, after the slot is free again, with how the ad ended.
    using CloseHandler = std::function<void(WatchOutcome)>;
    using ClickHandler = std::function<void()>;

    // Nullopt (and nothing changes) when another ad already covers the screen.
    std::optional<std::uint64_t> Occupy(ShowingAd ad, CloseHandler onClose, ClickHandler onClick);

    const std::optional<ShowingAd>& Current() const { return current_; }
    bool IsShowing(AdFormat format) const { return current_ && current_->format == format; }

    // False when nothing is showing.
    bool Close(WatchOutcome outcome);
    // Closes only if the ad with this serial is still the one showing (timed closes).
    bool CloseIf(std::uint64_t serial, WatchOutcome outcome);
    bool Click();
    // Forgets the showing ad without calling its handler (shutdown).
    void Clear();

private:
    std::optional<ShowingAd> current_;
    CloseHandler onClose_;
    ClickHandler onClick_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace fo::sandbox
