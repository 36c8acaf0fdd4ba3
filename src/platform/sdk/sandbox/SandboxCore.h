#pragma once
// What every sandbox SDK shares: the configuration, the clock latencies are measured on,
// the seeded generator of fill decisions, the timed operations that Update delivers, the
// callback worker, and the screen full-screen ads cover. Main thread only, except Deliver.

#include "platform/app/AppServices.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/sdk/sandbox/CallbackWorker.h"
#include "platform/sdk/sandbox/FullScreenSlot.h"
#include "platform/sdk/sandbox/SandboxConfig.h"
#include "platform/sdk/sandbox/Scheduler.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fo::sandbox {

enum class CallbackThread { Worker, Main };

enum class LoadOutcome { Fill, Error, NetworkError, Neither, Never };

struct LoadVerdict {
    LoadOutcome outcome = LoadOutcome::Fill;
    std::string errorCode;  // the network's configured error name (Error only)
    std::string errorMessage;
};

class SandboxCore {
public:
    SandboxCore(const Clock& clock, MainThreadDispatcher& dispatcher, const AppServices& app,
                SandboxConfig config);
    ~SandboxCore();
    SandboxCore(const SandboxCore&) = delete;
    SandboxCore& operator=(const SandboxCore&) = delete;

    double Now() const { return clock_.Now(); }
    SandboxConfig& Config() { return config_; }
    const SandboxConfig& Config() const { return config_; }
    const AppServices& App() const { return app_; }
    MainThreadDispatcher& Dispatcher() { return dispatcher_; }
    bool IsReachable() const { return app_.IsInternetReachable(); }

    // Runs `operation` in the first Update at least `seconds` later on the clock.
    void After(double seconds, Scheduler::Operation operation);
    // Hands a callback to the worker or to the engine's dispatcher. Either way it is dropped
    // if the sandbox is shut down before it runs. Safe from any thread.
    void Deliver(CallbackThread thread, std::function<void()> callback);

    // How a load ends, decided when its latency has passed: no network fails it with a
    // network error; otherwise `alwaysFill` (public test units) fills; otherwise the
    // fault mode, then one draw against the fill rate. Every draw uses the one generator.
    LoadVerdict DecideLoad(Network network, AdFormat format, bool alwaysFill);
    void Reseed(std::uint32_t seed) {
        rng_.seed(seed);
        jitterRng_.seed(seed);
    }
    // A load's latency: the configured one plus a seeded draw of up to its jitter, so
    // answers of loads asked in turn may come back in another order.
    double LoadLatency(Network network, AdFormat format);

    // The app pauses (true) and resumes (false) that full-screen ads caused since the last
    // take, when fullScreenPausesApp is on and the platform is Android; the owner raises
    // them on the engine.
    std::vector<bool> TakeAppPauses();

    // What the game asked of the ad networks, in order: "gma initialize", "gma load
    // interstitial UNIT", "unityads show PLACEMENT", ... Every initialisation, load and show
    // call is written, refused ones included, so a run can tell that nothing was asked.
    void RecordRequest(Network network, std::string what);
    const std::vector<std::string>& Requests() const { return requests_; }

    // Puts a full-screen ad up; headless, it closes itself after its close_after.
    std::optional<std::uint64_t> ShowFullScreen(ShowingAd ad, FullScreenSlot::CloseHandler onClose,
                                                FullScreenSlot::ClickHandler onClick);
    const std::optional<ShowingAd>& Showing() const { return screen_.Current(); }
    bool IsShowing(AdFormat format) const { return screen_.IsShowing(format); }
    // The close control (`ad-close`): the ad ends as its `watch` setting says.
    std::optional<std::string> CloseShowingAd();
    // `ad-watch complete|skip`: the ad ends now, watched to the end or skipped.
    std::optional<std::string> WatchShowingAd(WatchOutcome outcome);
    std::optional<std::string> ClickShowingAd();
    // A windowed front end draws the ad with its close control and turns this off.
    void SetHeadlessAutoClose(bool on) { autoClose_ = on; }

    // Once per frame on the main thread: runs the operations whose time has come.
    void Update();
    // Until the worker has run every callback handed to it so far (tests, automation).
    void WaitIdle() { worker_.WaitIdle(); }
    // Stops all delivery and joins the worker; the owner calls it before its SDKs go.
    void Shutdown();

    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    const Clock& clock_;
    MainThreadDispatcher& dispatcher_;
    const AppServices& app_;
    SandboxConfig config_;
    std::mt19937 rng_;
    std::mt19937 jitterRng_;
    std::vector<bool> appPauses_;
    std::vector<std::string> requests_;
    Scheduler scheduler_;
    FullScreenSlot screen_;
    bool autoClose_ = true;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::thread::id mainThread_ = std::this_thread::get_id();
    CallbackWorker worker_;  // last: it stops first
};

// Asserts that an SDK entry point runs on the main thread, naming the fix.
void AssertMainThread(const SandboxCore& core);

}  // namespace fo::sandbox
