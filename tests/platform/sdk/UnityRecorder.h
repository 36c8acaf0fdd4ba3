/*
 * Lets one object serve as initialisation, load and show listener, so events of all three kinds
 * land in one list in order of arrival. Each override builds its line and passes it to Add, which
 * stores it with the calling thread; tests then read calls directly or through Count. Nothing is
 * locked, so calls must not overlap with each other or with a test's reading.
 */
#pragma once
// Plays the game's handler for the second network: records every listener call as a line
// ("loaded Rewarded_Android", "complete Rewarded_Android SKIPPED", ...) and the thread.

#include "platform/sdk/unityads/UnityAdsTypes.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace fo::testing {

class UnityRecorder : public unityads::IUnityAdsInitializationListener,
                      public unityads::IUnityAdsLoadListener,
                      public unityads::IUnityAdsShowListener {
public:
    void OnInitializationComplete() override { Add("init complete"); }
    void OnInitializationFailed(unityads::UnityAdsInitializationError error,
                                const std::string& message) override {
        Add("init failed " + std::string(ToString(error)) + " " + message);
    }
    void OnUnityAdsAdLoaded(const std::string& placementId) override {
        Add("loaded " + placementId);
    }
    void OnUnityAdsFailedToLoad(const std::string& placementId, unityads::UnityAdsLoadError error,
                                const std::string& message) override {
        Add("load failed " + placementId + " " + ToString(error) + " " + message);
    }
    void OnUnityAdsShowFailure(const std::string& placementId, unityads::UnityAdsShowError error,
                               const std::string& message) override {
        Add("show failed " + placementId + " " + ToString(error) + " " + message);
    }
    void OnUnityAdsShowStart(const std::string& placementId) override {
        Add("start " + placementId);
    }
    void OnUnityAdsShowClick(const std::string& placementId) override {
        Add("click " + placementId);
    }
    void OnUnityAdsShowComplete(const std::string& placementId,
                                unityads::UnityAdsShowCompletionState state) override {
        Add("complete " + placementId + " " + ToString(state));
    }

    // Matches at position 0 only, so a line can be counted without its message. Short prefixes
    // catch more: "load" counts both "loaded A" and "load failed A ...".
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(
            calls.begin(), calls.end(), [&](const auto& c) { return c.rfind(prefix, 0) == 0; }));
    }

    std::vector<std::string> calls;
    // threads[i] is the thread that made calls[i], so clear both lists together.
    std::vector<std::thread::id> threads;

private:
    void Add(std::string call) {
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
};

}  // namespace fo::testing
