#pragma once
// A deterministic engine with the UI system installed on a 1920x1080 screen. The UI system
// is declared before the engine so that it outlives it, as the game's composition root does.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fo::test {

class UiTest : public ::testing::Test {
protected:
    DeterministicClock clock;
    LogCapture log;
    std::unique_ptr<UiSystem> ui;
    Engine engine{clock};

    UiTest() { ui = UiSystem::Install(engine); }

    void Frames(int n) { engine.AdvanceFrames(n); }

    // Screen rect of the object at a path; fails the test when it is not under a canvas.
    Rect2D ScreenRect(const std::string& path) {
        GameObject* o = engine.Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) {
            return {};
        }
        auto rect = ui->ScreenRectOf(*o);
        EXPECT_TRUE(rect.has_value()) << path << " is not under a canvas";
        return rect.value_or(Rect2D{});
    }

    glm::vec2 CentreOf(const std::string& path) { return ScreenRect(path).center(); }
};

// Counts the clicks of a button.
inline std::shared_ptr<int> CountClicks(Button& button) {
    auto counter = std::make_shared<int>(0);
    button.onClick.AddListener([counter] { ++*counter; });
    return counter;
}

}  // namespace fo::test
