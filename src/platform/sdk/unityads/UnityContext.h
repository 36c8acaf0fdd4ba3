#pragma once
// State the second network's SDK object and its banner share with queued listener calls.

#include "platform/sdk/sandbox/SandboxCore.h"
#include "platform/sdk/unityads/UnityAds.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace fo::unityads::detail {

struct UnityContext : std::enable_shared_from_this<UnityContext> {
    explicit UnityContext(sandbox::SandboxCore& core) : core(core) {}

    sandbox::SandboxCore& core;
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    std::set<std::string> loaded;     // placements ready to show
    std::set<const void*> listeners;  // most-derived addresses still safe to call

    struct Banner {
        BannerPosition position = BannerPosition::kBottomCenter;
        std::string placementId;
        bool loaded = false;
        bool visible = false;
        BannerOptions options;
    } banner;

    const sandbox::FormatConfig& Config(sandbox::AdFormat format) const {
        return core.Config().Format(sandbox::Network::UnityAds, format);
    }

    // A listener as queued calls hold it: the address to call and its most-derived
    // address, taken while it is surely alive, to check against `listeners` later.
    template <typename Listener>
    struct Target {
        Listener* listener = nullptr;
        const void* key = nullptr;
    };

    template <typename Listener>
    Target<Listener> Remember(Listener* listener) {
        if (!listener) {
            return {};
        }
        const void* key = dynamic_cast<const void*>(listener);
        listeners.insert(key);
        return {listener, key};
    }

    // Calls `call(listener)` during a later frame unless the listener has been forgotten.
    template <typename Listener, typename Call>
    void Notify(Target<Listener> target, Call call) {
        if (!target.listener) {
            return;
        }
        std::weak_ptr<UnityContext> weak = weak_from_this();
        core.Deliver(sandbox::CallbackThread::Main, [weak, target, call] {
            auto self = weak.lock();
            if (self && self->listeners.contains(target.key)) {
                call(*target.listener);
            }
        });
    }

    // Runs `call` during a later frame while the SDK object lives.
    void OnMain(std::function<void()> call) {
        std::weak_ptr<UnityContext> weak = weak_from_this();
        core.Deliver(sandbox::CallbackThread::Main, [weak, call = std::move(call)] {
            if (weak.lock()) {
                call();
            }
        });
    }
};

}  // namespace fo::unityads::detail
