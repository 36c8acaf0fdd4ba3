#pragma once
// A bare scene for the store-facing extras: an engine on the deterministic clock, an
// in-memory store, application services whose address opener records instead of launching
// anything, and a canvas to hang panels on. Frames are 0.25 s: sums of them are exact.

#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace extras::test {

inline constexpr double kStep = 0.25;

class ExtrasTest : public ::testing::Test {
protected:
    ExtrasTest() {
        app.SetUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return true;
        });
    }
    ~ExtrasTest() override { engine.Shutdown(); }

    void Frames(int n) { engine.AdvanceFrames(n, kStep); }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

    fo::LogCapture log;
    fo::DeterministicClock clock;
    fo::MemoryStore store;
    fo::AppServices app;
    std::vector<std::string> launched;  // what reached the device's opener
    fo::Engine engine{clock};
    std::unique_ptr<fo::UiSystem> ui = fo::UiSystem::Install(engine);
    fo::Canvas* canvas = fo::CreateCanvas(engine, "Canvas");
};

}  // namespace extras::test
