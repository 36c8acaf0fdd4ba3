#pragma once
// A deterministic engine with a scene registry, for engine and module tests.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fo::test {

class EngineTest : public ::testing::Test {
protected:
    // Declared before the engine: its teardown still writes OnDisable and OnDestroy here.
    std::vector<std::string> journal;
    DeterministicClock clock;
    Engine engine{clock};
    LogCapture log;

    void Frames(int n, double step = 1.0 / 60.0) { engine.AdvanceFrames(n, step); }
    void Seconds(double s, double step = 1.0 / 60.0) { engine.Advance(s, step); }
    std::int64_t Frame() const { return engine.time().frameCount; }
};

// Records its lifecycle calls into a shared journal as "name:Hook", and the frames in which
// the first calls came (-1 until they do).
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    std::int64_t awakeFrame = -1;
    std::int64_t startFrame = -1;
    std::int64_t firstFixedFrame = -1;
    std::int64_t firstUpdateFrame = -1;

protected:
    void Awake() override {
        awakeFrame = engine().time().frameCount;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        startFrame = engine().time().frameCount;
        Note("Start");
    }
    void FixedUpdate() override {
        if (fixedUpdates++ == 0) {
            firstFixedFrame = engine().time().frameCount;
        }
    }
    void Update() override {
        if (updates++ == 0) {
            firstUpdateFrame = engine().time().frameCount;
            Note("FirstUpdate");
        }
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string label_;
};

// Runs whatever the test sets for each hook, so a case can script one behaviour without a
// one-off component class. Counts the frame hooks it received.
class Scripted : public Component {
public:
    using Hook = std::function<void(Scripted&)>;
    Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
    std::function<void(Scripted&, bool)> onPause, onFocus;
    std::function<void(Scripted&, std::string_view, const std::any&)> onMessage;

    Scripted() = default;
    // Sets hooks before the component is attached, so Awake and OnEnable are scripted too.
    explicit Scripted(const std::function<void(Scripted&)>& configure) { configure(*this); }

    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

    void OnApplicationPause(bool paused) override {
        if (onPause) {
            onPause(*this, paused);
        }
    }
    void OnApplicationFocus(bool focused) override {
        if (onFocus) {
            onFocus(*this, focused);
        }
    }
    void OnMessage(std::string_view name, const std::any& value) override {
        if (onMessage) {
            onMessage(*this, name, value);
        }
    }

protected:
    void Awake() override { Run(onAwake); }
    void OnEnable() override { Run(onEnable); }
    void Start() override { Run(onStart); }
    void FixedUpdate() override {
        ++fixedUpdates;
        Run(onFixedUpdate);
    }
    void Update() override {
        ++updates;
        Run(onUpdate);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Run(onLateUpdate);
    }
    void OnDisable() override { Run(onDisable); }
    void OnDestroy() override { Run(onDestroy); }

private:
    void Run(const Hook& hook) {
        if (hook) {
            hook(*this);
        }
    }
};

}  // namespace fo::test
