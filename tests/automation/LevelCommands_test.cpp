/*
 * Checks the script commands that deal with levels: reading the kill counter and validating the
 * words of level, star and objective lines. The counter scene is a canvas label tied to a
 * KillCounter, with no actual enemies. Tests change the counter's fields directly between runs and
 * then ask the driver what it sees.
 */
#include "automation/Driver.h"
#include "missions/KillCounter.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fo::automation {
namespace {

// A level's HUD reduced to its kill counter: seven enemies and the label that shows them.
void BuildCounterScene(Engine& e) {
    Canvas* canvas = CreateCanvas(e, "Hud");
    Text* label = CreateText(canvas->gameObject(), "Counter", "", Anchor::Top, {0, -50}, {300, 80});
    auto* counter = e.CreateObject("Missions")->AddComponent<KillCounter>();
    // The label starts with no text; the counter itself has to write "7 / 7" into it before the
    // first expectation can hold.
    counter->totalEnemies = 7;
    counter->counterLabel = label;
}

class LevelCommandsTest : public ::testing::Test {
protected:
    LevelCommandsTest() {
        engine.services().Provide<KeyValueStore>(&store);
        engine.scenes().Add(1, "Counter", BuildCounterScene);
    }
    // Shuts the engine down by hand while the UI system, store and driver declared after it still
    // exist.
    ~LevelCommandsTest() override { engine.Shutdown(); }

    int Run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        return driver.Run(in);
    }

    LogCapture quiet;
    DeterministicClock clock;
    Engine engine{clock};
    std::unique_ptr<UiSystem> ui = UiSystem::Install(engine);
    MemoryStore store;
    std::ostringstream out;
    Driver driver{engine, out, false};
};

TEST_F(LevelCommandsTest, CounterExpectationReadsTheLabelThePlayerSees) {
    ASSERT_EQ(Run("scene Counter\nexpect counter \"7 / 7\"\n"), 0) << out.str();
    KillCounter* counter = engine.FindObjectOfType<KillCounter>();
    ASSERT_NE(counter, nullptr);

    // The count moves on while the label has not been redrawn: the script sees the label.
    counter->enemiesLeft = 6;
    EXPECT_EQ(Run("expect counter \"7 / 7\"\n"), 0) << out.str();
    EXPECT_EQ(Run("expect counter \"6 / 7\"\n"), 1);
    EXPECT_NE(out.str().find("the counter shows \"7 / 7\""), std::string::npos) << out.str();

    // Without a label there is no text to compare, so the command has to fail with its own message
    // instead of falling back to the count.
    counter->counterLabel = Ref<Text>{};
    EXPECT_EQ(Run("expect counter \"7 / 7\"\n"), 1);
    EXPECT_NE(out.str().find("the kill counter has no label"), std::string::npos) << out.str();
}

TEST_F(LevelCommandsTest, LevelWordsAreCheckedBeforeTheLevelLoads) {
    for (const char* line :
         {"level one", "level 1.5", "level 99999999999", "expect stars 4", "expect stars -1",
          "expect objective 1 maybe", "expect objective x done"}) {
        EXPECT_EQ(Run(std::string(line) + "\n"), 2) << line << "\n" << out.str();
    }
    EXPECT_FALSE(store.HasKey("LevelNumber")) << "a malformed level line must not store a level";
}

}  // namespace
}  // namespace fo::automation
