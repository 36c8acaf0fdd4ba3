#pragma once
// The screens reach the ad manager through its singleton accessor. A scene without one (a
// test scene, a broken build) must not crash a screen: the call is logged and skipped.

#include "ads/AdManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <string_view>

// Runs `call(AdManager&)` when the manager is alive; otherwise logs which screen asked.
template <typename Call>
void WithAds(fo::Engine& engine, std::string_view caller, Call&& call) {
    if (AdManager* ads = AdManager::Instance(engine)) {
        call(*ads);
        return;
    }
    fo::Log::Errorf("{}: no AdManager is alive; ad calls skipped", caller);
}
