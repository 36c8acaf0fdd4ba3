/*
 * Carries the behaviour the sandbox SDKs share: timed work goes into the scheduler and comes out
 * through Update, and callbacks leave through Deliver for the worker or the engine's dispatcher.
 * Fill decisions and latency jitter draw from two generators with one seed, so a run repeats when
 * the same calls come in the same order. Full-screen ads share one slot, whose serial ties a timed
 * close to its ad. Shutdown ends all of this, and the destructor calls it again.
 */
#include "platform/sdk/sandbox/SandboxCore.h"

#include <cassert>
#include <utility>

namespace fo::sandbox {

SandboxCore::SandboxCore(const Clock& clock, MainThreadDispatcher& dispatcher,
                         const AppServices& app, SandboxConfig config)
    : clock_(clock),
      dispatcher_(dispatcher),
      app_(app),
      config_(std::move(config)),
      rng_(config_.seed),
      jitterRng_(config_.seed) {}

SandboxCore::~SandboxCore() {
    Shutdown();
}

void SandboxCore::After(double seconds, Scheduler::Operation operation) {
    // A negative delay counts as 0, and even then the operation waits for a later RunDue instead
    // of running here.
    scheduler_.At(Now() + (seconds > 0 ? seconds : 0.0), std::move(operation));
}

void SandboxCore::Deliver(CallbackThread thread, std::function<void()> callback) {
    if (thread == CallbackThread::Worker) {
        worker_.Post(std::move(callback));
        return;
    }
    // The engine's dispatcher may outlive the sandbox: a queued callback checks first.
    std::weak_ptr<int> alive = alive_;
    dispatcher_.Enqueue([alive, callback = std::move(callback)] {
        if (alive.lock()) {
            callback();
        }
    });
}

LoadVerdict SandboxCore::DecideLoad(Network network, AdFormat format, bool alwaysFill) {
    if (!IsReachable()) {
        return {LoadOutcome::NetworkError, "network_error", "Network error: no connection."};
    }
    const FormatConfig& c = config_.Format(network, format);
    const bool faultApplies = !alwaysFill || c.faultSetAtRunTime;
    const bool fillRateApplies = !alwaysFill || c.fillRateSetAtRunTime;
    // Returning before the draw means that loads which always fill do not move the generator on.
    if (!faultApplies && !fillRateApplies) {
        return {LoadOutcome::Fill, {}, {}};
    }
    // One draw per decided load keeps the sequence of fills independent of fault modes.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    if (faultApplies && c.fault == FaultMode::Never) {
        return {LoadOutcome::Never, {}, {}};
    }
    if (faultApplies && c.fault == FaultMode::Neither) {
        return {LoadOutcome::Neither, {}, {}};
    }
    // The draw lies in [0, 1), so a rate of 1 always fills and 0 never does; at 0.25 a draw of 0.2
    // fills and 0.3 fails.
    if (!fillRateApplies || draw < c.fillRate) {
        return {LoadOutcome::Fill, {}, {}};
    }
    return {LoadOutcome::Error, c.errorCode, c.errorMessage};
}

void SandboxCore::RecordRequest(Network network, std::string what) {
    // Bounded: a long run keeps the most recent requests.
    constexpr std::size_t kRequestLogLimit = 4096;
    if (requests_.size() >= kRequestLogLimit) {
        requests_.erase(requests_.begin());
    }
    requests_.push_back(std::string(ToString(network)) + " " + std::move(what));
}

double SandboxCore::LoadLatency(Network network, AdFormat format) {
    const FormatConfig& c = config_.Format(network, format);
    if (c.latencyJitter <= 0) {
        return c.latency;
    }
    // Its own generator, so jitter leaves the sequence of fill decisions as it was.
    return c.latency + std::uniform_real_distribution<double>(0.0, c.latencyJitter)(jitterRng_);
}

std::vector<bool> SandboxCore::TakeAppPauses() {
    return std::exchange(appPauses_, {});
}

std::optional<std::uint64_t> SandboxCore::ShowFullScreen(ShowingAd ad,
                                                         FullScreenSlot::CloseHandler onClose,
                                                         FullScreenSlot::ClickHandler onClick) {
    ad.shownAt = Now();
    // Copied out because `ad` is moved into the slot before these are used again.
    const Network network = ad.network;
    const AdFormat format = ad.format;
    const bool pauses = config_.fullScreenPausesApp && app_.Platform() == RuntimePlatform::Android;
    // The resume is recorded before the ad's own handler runs, so an ad shown from that handler
    // adds its pause after it.
    if (pauses && !screen_.Current()) {
        onClose = [this, onClose = std::move(onClose)](WatchOutcome outcome) {
            appPauses_.push_back(false);
            onClose(outcome);
        };
    }
    auto serial = screen_.Occupy(std::move(ad), std::move(onClose), std::move(onClick));
    if (serial && pauses) {
        appPauses_.push_back(true);
    }
    const double closeAfter = config_.Format(network, format).closeAfter;
    if (serial && autoClose_ && closeAfter > 0) {
        // The watch setting is read when the timer fires, so a change made while the ad is up
        // still counts.
        After(closeAfter, [this, network, format, s = *serial] {
            screen_.CloseIf(s, config_.Format(network, format).watch);
        });
    }
    return serial;
}

std::optional<std::string> SandboxCore::CloseShowingAd() {
    const auto& showing = screen_.Current();
    if (!showing) {
        return "ad-close: no full-screen ad is showing";
    }
    // `showing` refers to the slot's own state, so the setting is looked up before Close changes
    // it.
    screen_.Close(config_.Format(showing->network, showing->format).watch);
    return std::nullopt;
}

std::optional<std::string> SandboxCore::WatchShowingAd(WatchOutcome outcome) {
    if (!screen_.Current()) {
        return "ad-watch: no full-screen ad is showing";
    }
    screen_.Close(outcome);
    return std::nullopt;
}

std::optional<std::string> SandboxCore::ClickShowingAd() {
    if (!screen_.Click()) {
        return "click: no full-screen ad is showing";
    }
    return std::nullopt;
}

void SandboxCore::Update() {
    AssertMainThread(*this);
    scheduler_.RunDue(Now());
}

// Dropping alive_ first turns callbacks still queued in the dispatcher into no-ops, and does the
// same for later ones sent to the main thread.
void SandboxCore::Shutdown() {
    alive_.reset();
    appPauses_.clear();
    worker_.Stop();
    scheduler_.Clear();
    screen_.Clear();
}

// With NDEBUG the assert disappears, and the cast to void keeps the parameter from counting as
// unused.
void AssertMainThread(const SandboxCore& core) {
    (void)core;
    assert(core.OnMainThread() &&
           "sandbox SDK calls belong on the main thread: hand callbacks to the dispatcher first");
}

}  // namespace fo::sandbox
