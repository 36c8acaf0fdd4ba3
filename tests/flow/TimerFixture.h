#pragma once
// Small gameplay scenes for the two clocks, on the deterministic clock with an in-memory
// store.
//   CountdownTest: the mission countdown (label inside its timerPanel, on an object of its
//     own), a kill counter whose open tasks the test sets, and a bare level controller
//     (no panels, no briefing, no ad manager) that receives the time-out.
//   ElapsedClockTest: the elapsed clock with its label and a reference-time asset.
// Frames are 0.25 s long unless a test says otherwise: sums of them are exact in float.

#include "core/LevelReferenceTimes.h"
#include "flow/ElapsedClock.h"
#include "flow/LevelController.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionCountdown.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace flow::test {

inline constexpr double kStep = 0.25;

class SceneTest : public ::testing::Test {
protected:
    fo::LogCapture log;
    fo::DeterministicClock clock;
    fo::MemoryStore store;
    fo::Engine engine{clock};

    SceneTest() { engine.services().Provide<fo::KeyValueStore>(&store); }
    ~SceneTest() override { engine.Shutdown(); }

    void Frames(int n, double step = kStep) { engine.AdvanceFrames(n, step); }

    // Index of the first log line containing `text`, or -1.
    int LogIndex(std::string_view text) const {
        const auto records = log.Records();
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].text.find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

class CountdownTest : public SceneTest {
protected:
    std::shared_ptr<LevelRun> run = std::make_shared<LevelRun>();
    KillCounter* counter = nullptr;
    fo::GameObject* panel = nullptr;
    fo::Text* label = nullptr;
    MissionCountdown* timer = nullptr;
    LevelController* controller = nullptr;

    CountdownTest() {
        counter = engine.CreateObject("Enemy counter")->AddComponent<KillCounter>(run);
        run->killCounter = counter;
        panel = engine.CreateObject("TimerPanel");
        label = engine.CreateObject("Timer label", panel)->AddComponent<fo::Text>();
        timer = engine.CreateObject("Mission timer")->AddComponent<MissionCountdown>(run);
        run->countdown = timer;
        timer->timerLabel = label;
        timer->timerPanel = panel;
        controller = engine.CreateObject("GamePlay")->AddComponent<LevelController>(run);
        Frames(1);
    }

    void OpenTasks(int open) { counter->tasksLeft = open; }
    // The level controller was told the run failed.
    bool Failed() const { return controller->failing; }
};

class ElapsedClockTest : public SceneTest {
protected:
    LevelReferenceTimes referenceTimes;
    fo::Text* label = nullptr;

    ElapsedClockTest() { referenceTimes.levelTimes = {120, 90, 200}; }

    // The clock the last MakeClock made.
    ElapsedClock* LastClock() const { return made_.Get(); }

    // A clock for the stored level, started by one (paused) frame.
    ElapsedClock* MakeClock(int storedLevel, const std::string& name = "Elapsed clock") {
        store.SetInt("LevelNumber", storedLevel);
        fo::GameObject* object = engine.CreateObject(name);
        auto* clockComponent = object->AddComponent<ElapsedClock>();
        label = engine.CreateObject(name + " label")->AddComponent<fo::Text>();
        clockComponent->timeText = label;
        clockComponent->referenceTimes = &referenceTimes;
        made_ = clockComponent;
        Frames(1);
        return clockComponent;
    }

    // Unpauses the clock and plays `seconds` (a multiple of the frame step).
    void Play(double seconds) {
        LastClock()->paused = false;
        Frames(static_cast<int>(seconds / kStep));
    }

private:
    fo::Ref<ElapsedClock> made_;
};

}  // namespace flow::test
