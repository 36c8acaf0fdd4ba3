// The mouse look lasts only while the level in play is the top-most layer of the back stack:
// whatever stops play (a level's end, the pause panel, the briefing, a panel, a dialog, an
// ad) frees the mouse for its controls, and it comes back once play is on top again.

#include "frontend/DesktopInput.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/fpskit/PlayerInput.h"
#include "platform/touchinput/TouchInput.h"

#include <gtest/gtest.h>

namespace fo::frontend {
namespace {

class MouseLookTest : public ::testing::Test {
protected:
    MouseLookTest() {
        rig = touch::TouchInput::Install(engine);
        rig->backStack().Add({.name = "level in play",
                              .height = touch::back_layer::kScene,
                              .open = [this] { return playing; },
                              .play = true});
        engine.CreateObject("Player")->AddComponent<kit::PlayerInput>();
    }
    ~MouseLookTest() override { engine.Shutdown(); }

    DeterministicClock clock;
    Engine engine{clock};
    std::unique_ptr<touch::TouchInput> rig;
    bool playing = true;
};

TEST_F(MouseLookTest, EveryScreenThatStopsPlayFreesTheMouse) {
    EXPECT_TRUE(MouseLookAllowed(engine, *rig));
    struct Stop {
        const char* name;
        int height;
    };
    const Stop stops[] = {
        {"level complete", touch::back_layer::kScene + 14},
        {"level failed", touch::back_layer::kScene + 13},
        {"pause panel", touch::back_layer::kScene + 10},
        {"briefing", touch::back_layer::kScene + 11},
        {"fire-mode choice", touch::back_layer::kScene + 12},
        {"short of funds", touch::back_layer::kScene + 100},
        {"reward", touch::back_layer::kScene + 15},
        {"rating", touch::back_layer::kScene + 16},
        {"share sheet", touch::back_layer::kSystemDialog},
        {"full-screen ad", touch::back_layer::kFullScreenAd},
    };
    for (const Stop& stop : stops) {
        bool open = true;
        const auto id = rig->backStack().Add(
            {.name = stop.name, .height = stop.height, .open = [&open] { return open; }});
        EXPECT_FALSE(MouseLookAllowed(engine, *rig)) << stop.name;
        open = false;
        EXPECT_TRUE(MouseLookAllowed(engine, *rig)) << "after " << stop.name;
        rig->backStack().Remove(id);
    }
}

TEST_F(MouseLookTest, StoppedTimeOrNoPlayerFreesTheMouse) {
    engine.SetTimeScale(0.0);  // paused, the objectives view, a level waiting under an ad
    EXPECT_FALSE(MouseLookAllowed(engine, *rig));
    engine.SetTimeScale(1.0);
    playing = false;  // the level is not in play (its play layer closed)
    EXPECT_FALSE(MouseLookAllowed(engine, *rig));
}

}  // namespace
}  // namespace fo::frontend
