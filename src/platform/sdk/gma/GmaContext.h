#pragma once
// State the primary network's ad objects share with the SDK object. Ads hold it weakly:
// an ad outliving the sandbox refuses to work instead of touching freed state.

#include "platform/sdk/gma/AdError.h"
#include "platform/sdk/gma/AdTypes.h"
#include "platform/sdk/sandbox/SandboxCore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fo::gma::detail {

struct BannerState;

struct GmaContext {
    explicit GmaContext(sandbox::SandboxCore& core) : core(core) {}

    sandbox::SandboxCore& core;
    bool initialized = false;
    bool iosAppPauseOnBackground = false;
    std::atomic<bool> raiseOnMainThread = false;
    std::uint64_t nextResponse = 1;
    std::vector<std::weak_ptr<BannerState>> banners;  // live views, for "is a banner showing"

    // Ad events, load and show completions all go this way.
    void Deliver(std::function<void()> callback) {
        core.Deliver(
            raiseOnMainThread ? sandbox::CallbackThread::Main : sandbox::CallbackThread::Worker,
            std::move(callback));
    }
    ResponseInfo NextResponse();
    // After the format's latency, decides the load and hands the verdict to `decided`
    // (main thread, inside Update).
    void ScheduleLoad(sandbox::AdFormat format, const std::string& adUnitId,
                      std::function<void(const sandbox::LoadVerdict&)> decided);
    const sandbox::FormatConfig& Config(sandbox::AdFormat format) const {
        return core.Config().Format(sandbox::Network::Gma, format);
    }
};

// The error a failed verdict reports to game code.
AdError ErrorFor(const sandbox::LoadVerdict& verdict);

// The simulated price of one impression of the format.
AdValue PaidValueFor(sandbox::AdFormat format);

}  // namespace fo::gma::detail
