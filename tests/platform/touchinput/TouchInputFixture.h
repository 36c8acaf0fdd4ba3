#pragma once
// A deterministic engine with the input rig and a UI system installed, and a component that
// reads the rig inside the frame (as the game's input reader does).

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fo::touch::test {

// Runs `read` in its Update, every frame.
class FrameReader : public Component {
public:
    std::function<void(TouchInput&)> read;

protected:
    void Update() override {
        if (read) {
            read(*TouchInput::Find(engine()));
        }
    }
};

class TouchInputTest : public ::testing::Test {
protected:
    // The rig and the UI outlive the engine, whose teardown still releases controls.
    DeterministicClock clock;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<TouchInput> rigOwner;
    Engine engine{clock};
    LogCapture log;
    TouchInput* rig = nullptr;

    TouchInputTest() {
        ui = UiSystem::Install(engine);
        rigOwner = TouchInput::Install(engine);
        rig = rigOwner.get();
    }
    ~TouchInputTest() override { engine.Shutdown(); }

    FrameReader& Reader(std::function<void(TouchInput&)> read) {
        auto* reader = engine.CreateObject("Reader")->AddComponent<FrameReader>();
        reader->read = std::move(read);
        return *reader;
    }
    void Frames(int n, double step = 0.1) { engine.AdvanceFrames(n, step); }
};

}  // namespace fo::touch::test
