/*
 * Checks a per-type lookup that finds a live component in an engine and remembers it in a static
 * reference. The fixture registers two scenes, of which only the first builds a Manager, and the
 * tests load them in different orders to see what the lookup returns after loads, duplicates,
 * destruction and a switch of engine. Because the remembered reference is static and shared by all
 * the tests, it is cleared before each one.
 */
#include "core/Singleton.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace fo {
namespace {

class Manager : public Singleton<Manager> {};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        // The static reference outlives each test's engine, so without this a test could start
        // with one left by the test before it.
        Singleton<Manager>::instance.Reset();
        engine.scenes().Add(0, "Boot",
                            [](Engine& e) { e.CreateObject("Manager")->AddComponent<Manager>(); });
        engine.scenes().Add(1, "Menu", [](Engine& e) { e.CreateObject("MenuCanvas"); });
    }
    // Members are built in this order and destroyed in reverse: the capture is in place for the
    // engine's whole life, and the clock exists before the engine that is built from it.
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
    // The duplicates are counted after a frame, which gives the removal time to take effect.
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
    // The name identifies the new object. Comparing with the old pointer would prove little, as a
    // freed address can be used again.
    EXPECT_EQ(replacement->gameObject().name(), "Replacement");
}

TEST_F(SingletonTest, NeverHandsOutAnObjectOfAnotherEngine) {
    engine.LoadScene(0);
    Manager* ours = Manager::Instance(engine);
    ASSERT_NE(ours, nullptr);

    DeterministicClock otherClock;
    Engine other{otherClock};
    EXPECT_EQ(Manager::Instance(other), nullptr) << "the cached one belongs to the first engine";
    Manager* theirs = other.CreateObject("Manager")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(other), theirs);
    // Asking for the other engine's manager moved the lookup away from ours, so this checks that
    // it finds its way back.
    EXPECT_EQ(Manager::Instance(engine), ours);
    other.Shutdown();
}

TEST_F(SingletonTest, ReadsNothingWhileItsObjectIsBeingDestroyed) {
    engine.LoadScene(0);
    Manager* original = Manager::Instance(engine);
    ASSERT_NE(original, nullptr);
    // A sibling's teardown hook asks for the manager while the whole tree goes.
    Manager* seenInTeardown = original;
    struct Asker : Component {
        std::function<void()> onDestroy;
        void OnDestroy() override { onDestroy(); }
    };
    // The asker sits below the manager's object, so destroying that object takes the asker with it
    // and runs its hook during the teardown.
    auto* asker = engine.CreateObject("Asker", &original->gameObject())->AddComponent<Asker>();
    asker->onDestroy = [&] { seenInTeardown = Manager::Instance(engine); };
    engine.Destroy(&original->gameObject());
    engine.AdvanceFrames(1);
    // The variable began as the original manager, so null here also proves that the hook ran.
    EXPECT_EQ(seenInTeardown, nullptr);
}

}  // namespace
}  // namespace fo
