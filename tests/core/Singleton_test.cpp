#include "core/Singleton.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

class Manager : public Singleton<Manager> {};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        Singleton<Manager>::instance.Reset();
        engine.scenes().Add(0, "Boot",
                            [](Engine& e) { e.CreateObject("Manager")->AddComponent<Manager>(); });
        engine.scenes().Add(1, "Menu", [](Engine& e) { e.CreateObject("MenuCanvas"); });
    }
    LogCapture quiet;
    DeterministicClock clock;
    Engine engine{clock};
};

TEST_F(SingletonTest, FindsTheLiveInstanceOnFirstUseAndCachesIt) {
    EXPECT_EQ(Manager::Instance(engine), nullptr) << "nothing loaded yet";
    engine.LoadScene(0);
    Manager* first = Manager::Instance(engine);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Manager::instance.Get(), first);
}

TEST_F(SingletonTest, SurvivesSceneLoadsAndDuplicatesAreRemoved) {
    engine.LoadScene(0);
    Manager* original = Manager::Instance(engine);
    engine.LoadScene(1);
    EXPECT_EQ(Manager::Instance(engine), original) << "marked to survive the load";

    // Coming back to the start-up scene builds a second manager; the first one found stays.
    engine.LoadScene(0);
    engine.AdvanceFrames(1);
    EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(Manager::Instance(engine), original);
}

TEST_F(SingletonTest, ReadsAnotherLiveObjectOrNothingAfterDestruction) {
    engine.LoadScene(0);
    Manager* original = Manager::Instance(engine);
    engine.Destroy(&original->gameObject());
    engine.AdvanceFrames(1);
    EXPECT_EQ(Manager::Instance(engine), nullptr);

    engine.CreateObject("Replacement")->AddComponent<Manager>();
    Manager* replacement = Manager::Instance(engine);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->gameObject().name(), "Replacement");
}

}  // namespace
}  // namespace fo
