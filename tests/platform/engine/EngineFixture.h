#pragma once
// A deterministic engine with a scene registry, for engine and module tests.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fo::test {

class EngineTest : public ::testing::Test {
protected:
    DeterministicClock clock;
    Engine engine{clock};
    LogCapture log;

    void Frames(int n, double step = 1.0 / 60.0) { engine.AdvanceFrames(n, step); }
    void Seconds(double s, double step = 1.0 / 60.0) { engine.Advance(s, step); }
};

// Records its lifecycle calls into a shared journal as "name:Hook".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        if (updates++ == 0) {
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

}  // namespace fo::test
