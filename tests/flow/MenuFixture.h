#pragma once
// A deterministic engine for the menu's screens: headless audio, an in-memory store, app
// services that open nothing, the input rig and a bare ad manager that records the calls
// the screens make. Frames are 1/64 s, so sums of them are exact.

#include "ads/AdManager.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {

inline constexpr double kStep = 1.0 / 64.0;

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        audio.Install(engine);
        app.SetUrlLauncher([](const std::string&) { return true; });
        engine.services().Provide<fo::KeyValueStore>(&store);
        engine.services().Provide<fo::AppServices>(&app);
        ads = engine.CreateObject("Ads")->AddComponent<AdManager>();
    }
    ~MenuTest() override {
        engine.Shutdown();
        audio.Uninstall();
    }

    void Frames(int n = 1) { engine.AdvanceFrames(n, kStep); }
    void Seconds(double s) { engine.Advance(s, kStep); }
    std::vector<std::string> AdCalls() { return ads->TakeCallRecord(); }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::ranges::find(calls, call) != calls.end();
    }

    // Services first: the engine's teardown still reaches them.
    fo::LogCapture log;
    fo::DeterministicClock clock;
    fo::HeadlessAudioBackend audioBackend{clock};
    fo::AudioSystem audio{audioBackend};
    fo::MemoryStore store;
    fo::AppServices app;
    fo::Engine engine{clock};
    std::unique_ptr<fo::UiSystem> ui = fo::UiSystem::Install(engine);
    std::unique_ptr<fo::touch::TouchInput> input = fo::touch::TouchInput::Install(engine);
    AdManager* ads = nullptr;
};

}  // namespace menu_test
