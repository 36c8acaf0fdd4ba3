// Scene loads by index and name, background loads with held activation, surviving objects.

#include "platform/engine/EngineFixture.h"
#include "platform/engine/EngineSystem.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace fo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks when a scene load takes effect and what it does to the objects, callbacks and waiting
// loads of the scene it replaces. The fixture registers three scenes whose builders each make one
// root object with a Recorder, so a test finds a scene by its root and follows its lifecycle in
// the shared journal. The listener declared here logs scene events under the name active at that
// moment. Tests either call the engine directly, where a load happens at once, or step frames,
// where a load asked for inside waits until the frame ends.
class SceneEvents : public EngineSystem {
public:
    std::vector<std::string> events;
    void OnSceneLoaded(Engine& e) override { events.push_back("loaded " + e.ActiveSceneName()); }
    void OnSceneUnloading(Engine& e) override {
        events.push_back("unloading " + e.ActiveSceneName());
    }
};

class SceneLoadTest : public EngineTest {
protected:
    SceneEvents events;

    void SetUp() override {
        // Added before any load, so the listener hears the first one too.
        engine.AddSystem(&events);
        // Only the first entry spells out its pair type; the other braces take it from there.
        for (auto [index, name] : {std::pair{0, "Startup"}, {1, "MainMenu"}, {2, "Gameplay"}}) {
            // The builder runs at load time, after this loop's variables are gone, so it captures
            // its own string copy. That also lets it append to the name with +.
            engine.scenes().Add(index, name, [this, name = std::string(name)](Engine& e) {
                // For "Startup" this makes "StartupRoot", whose Recorder writes entries such as
                // "Startup:Awake".
                e.CreateObject(name + "Root")->AddComponent<Recorder>(journal, name);
            });
        }
    }
};

TEST_F(SceneLoadTest, LoadOutsideAFrameTakesEffectAtOnce) {
    // Before the first load no scene is active, which the index reports as -1.
    EXPECT_EQ(engine.ActiveSceneIndex(), -1);
    ASSERT_TRUE(engine.LoadScene(0));
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(engine.ActiveSceneName(), "Startup");
    ASSERT_NE(engine.Find("StartupRoot"), nullptr);
    EXPECT_EQ(events.events.back(), "loaded Startup");

    // Drops the first load's events, so the check below sees just the switch from one scene to the
    // other.
    events.events.clear();
    ASSERT_TRUE(engine.LoadScene("Gameplay"));
    EXPECT_EQ(engine.ActiveSceneIndex(), 2);
    EXPECT_EQ(engine.ActiveSceneName(), "Gameplay");
    EXPECT_EQ(engine.Find("StartupRoot"), nullptr);
    EXPECT_NE(engine.Find("GameplayRoot"), nullptr);
    EXPECT_EQ(engine.ScenesLoaded(), 2);
    // The listener reads the active name inside each callback, so this also proves that the old
    // scene is still active while unloading is announced and the new one is active once loaded.
    EXPECT_THAT(events.events, ElementsAre("unloading Startup", "loaded Gameplay"));
    // The journal was not cleared, so it spans both loads. No Start entries appear because no
    // frame has run.
    EXPECT_THAT(journal, ElementsAre("Startup:Awake", "Startup:OnEnable", "Startup:OnDisable",
                                     "Startup:OnDestroy", "Gameplay:Awake", "Gameplay:OnEnable"));
}

TEST_F(SceneLoadTest, LoadDuringAFrameWaitsForTheEndOfTheFrame) {
    engine.LoadScene(0);
    bool oldSceneInLateUpdate = false;
    // The script sits on the root of the scene it asks to replace, so an immediate load would
    // destroy it in the middle of its own update.
    auto* loader = engine.Find("StartupRoot")->AddComponent<Scripted>();
    loader->onUpdate = [](Scripted& s) { s.engine().LoadScene("MainMenu"); };
    // Late update follows update within the frame, so it samples the scene between the request and
    // the moment it is carried out.
    loader->onLateUpdate = [&](Scripted& s) {
        oldSceneInLateUpdate =
            s.engine().Find("StartupRoot") != nullptr && s.engine().ActiveSceneName() == "Startup";
    };
    journal.clear();
    Frames(1);
    EXPECT_TRUE(oldSceneInLateUpdate);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
    // The new scene wakes at the end of the frame that unloads the old one, but its Start is left
    // to the next frame.
    EXPECT_THAT(journal, ElementsAre("Startup:Start", "Startup:FirstUpdate", "Startup:OnDisable",
                                     "Startup:OnDestroy", "MainMenu:Awake", "MainMenu:OnEnable"));
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("MainMenu:Start", "MainMenu:FirstUpdate"));
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedWithAnError) {
    engine.LoadScene(1);
    EXPECT_FALSE(engine.LoadScene(7));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 7"));
    EXPECT_FALSE(engine.LoadScene("Credits"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Credits'"));
    // A background load reports refusal with a null operation, where the direct loads return
    // false.
    EXPECT_EQ(engine.LoadSceneAsync(9), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 9"));
    // Gives a wrongly queued load time to show itself before the state is checked.
    Frames(10);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
    EXPECT_NE(engine.Find("MainMenuRoot"), nullptr);
    EXPECT_EQ(engine.ScenesLoaded(), 1);
}

TEST_F(SceneLoadTest, SceneRegisteredTwiceKeepsTheFirst) {
    // Index and name must each be unique: this call reuses index 1 under a new name, the next
    // reuses a name at a new index. Both builders can be null because neither entry is kept.
    EXPECT_FALSE(engine.scenes().Add(1, "Other", nullptr));
    EXPECT_FALSE(engine.scenes().Add(5, "MainMenu", nullptr));
    EXPECT_EQ(engine.scenes().Count(), 3);
    EXPECT_EQ(engine.scenes().ByIndex(1)->name, "MainMenu");
    EXPECT_EQ(log.Count("registered twice"), 2);
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    engine.LoadScene(0);
    auto op = engine.LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, so the load cannot activate by itself first.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);

    float last = 0.0f;
    // Thirty frames are enough to reach the hold point, and the frames left over show that
    // progress stays there.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_GE(op->progress(), last) << "progress never goes back";
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.ActiveSceneName(), "Startup");
    EXPECT_NE(engine.Find("StartupRoot"), nullptr);

    op->allowSceneActivation = true;
    // The waiting load needs just one more frame once activation is allowed.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.ActiveSceneName(), "Gameplay");
    EXPECT_EQ(engine.Find("StartupRoot"), nullptr);
    EXPECT_NE(engine.Find("GameplayRoot"), nullptr);
    // Further frames must not activate the finished operation again: the count stays at 2, Startup
    // and Gameplay.
    Frames(5);
    EXPECT_EQ(engine.ScenesLoaded(), 2);
}

TEST_F(SceneLoadTest, BackgroundLoadWithActivationAllowedCompletesByItself) {
    auto op = engine.LoadSceneAsync(1);
    int frames = 0;
    std::vector<float> seen;
    // The cap of 60 frames turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    while (!op->isDone() && frames < 60) {
        Frames(1);
        ++frames;
        seen.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GT(frames, 1) << "a background load takes some frames";
    // Equal neighbours count as sorted, so progress may stand still between frames but not fall.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
}

TEST_F(SceneLoadTest, LoadAskedForWhileABackgroundLoadWaitsCancelsIt) {
    engine.LoadScene(0);
    auto op = engine.LoadSceneAsync(2);
    op->allowSceneActivation = false;
    Frames(10);
    ASSERT_FLOAT_EQ(op->progress(), 0.9f);

    // The player picked the menu while the level was still loading behind the panel.
    engine.LoadScene("MainMenu");
    EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(op->isDone()) << "whoever waits on it stops waiting";
    // Allowing activation after the cancel must not bring the load back to life.
    op->allowSceneActivation = true;
    Frames(20);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu") << "the cancelled load never replaces it";
    EXPECT_EQ(engine.Find("GameplayRoot"), nullptr);

    // The same from scene code inside a frame.
    auto again = engine.LoadSceneAsync(2);
    again->allowSceneActivation = false;
    auto* picker = engine.Find("MainMenuRoot")->AddComponent<Scripted>();
    // This asks on each update, but the script goes with its scene at the end of the first frame,
    // so it asks once.
    picker->onUpdate = [](Scripted& s) { s.engine().LoadScene("Startup"); };
    Frames(1);
    EXPECT_TRUE(again->isCancelled());
    again->allowSceneActivation = true;
    Frames(20);
    EXPECT_EQ(engine.ActiveSceneName(), "Startup");
}

TEST_F(SceneLoadTest, LoadFromAnAwakeOfASceneBeingBuiltWaitsForTheEndOfAFrame) {
    bool builtWhole = false;
    engine.scenes().Add(3, "Redirect", [&](Engine& e) {
        GameObject* root = e.CreateObject("RedirectRoot");
        // The setup function puts onAwake in place before the component wakes.
        root->AddComponent<Scripted>([](Scripted& s) {
            s.onAwake = [](Scripted& self) { self.engine().LoadScene("MainMenu"); };
        });
        // Woken after the redirecting Awake: its scene must still be there.
        root->AddComponent<Scripted>([&](Scripted& s) {
            s.onAwake = [&](Scripted& self) {
                builtWhole = self.engine().ActiveSceneName() == "Redirect" &&
                             self.engine().Find("RedirectRoot") != nullptr;
            };
        });
    });
    // The call comes from outside a frame, yet the load requested by the nested Awake is still
    // pending when it returns. Carrying that one out at once would tear down a scene that is still
    // being built.
    ASSERT_TRUE(engine.LoadScene("Redirect"));
    EXPECT_TRUE(builtWhole);
    EXPECT_EQ(engine.ActiveSceneName(), "Redirect");
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
    EXPECT_EQ(engine.Find("RedirectRoot"), nullptr);
}

TEST_F(SceneLoadTest, CallRunAsPartOfAFrameLoadsOnlyOnceItReturns) {
    engine.LoadScene(0);
    auto* button = engine.Find("StartupRoot")->AddComponent<Scripted>();
    Frames(1);
    std::string seenAfterAsking;
    engine.RunAsPartOfFrame([&] {
        // Made directly, this call would replace the scene before returning; inside
        // RunAsPartOfFrame it is held until the callback ends.
        engine.LoadScene("Gameplay");
        // The caller's scene is still whole: its own members are safe to touch.
        seenAfterAsking = button->gameObject().name() + " in " + engine.ActiveSceneName();
    });
    EXPECT_EQ(seenAfterAsking, "StartupRoot in Startup");
    EXPECT_EQ(engine.ActiveSceneName(), "Gameplay");
    EXPECT_EQ(engine.Find("StartupRoot"), nullptr);

    // Destroys asked for in the call take effect as it returns, as at a frame's end.
    GameObject* crate = engine.CreateObject("Crate");
    engine.RunAsPartOfFrame([&] { engine.Destroy(crate); });
    EXPECT_EQ(engine.Find("Crate"), nullptr);

    // Frames run inside such a call (a scripted "advance") still end normally.
    engine.RunAsPartOfFrame([&] {
        // The inner frames end while the outer call is still running. The load asked for after
        // them must still wait for the outer call to return.
        Frames(2);
        engine.LoadScene("MainMenu");
        EXPECT_EQ(engine.ActiveSceneName(), "Gameplay");
    });
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
}

TEST_F(SceneLoadTest, ApplicationEventsRunAsPartOfAFrame) {
    engine.LoadScene(0);
    std::string sceneAfterAsking;
    engine.Find("StartupRoot")->AddComponent<Scripted>()->onPause = [&](Scripted& s, bool) {
        s.engine().LoadScene("MainMenu");
        // Holds the object's name, read after the request, to show that the object is still there
        // to be used.
        sceneAfterAsking = s.gameObject().name();
    };
    engine.SetApplicationPause(true);
    EXPECT_EQ(sceneAfterAsking, "StartupRoot");
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
}

TEST_F(SceneLoadTest, ObjectsMarkedToSurviveStayWhileTheOthersGo) {
    engine.LoadScene(0);
    GameObject* manager = engine.CreateObject("AdManager");
    // The handler is never marked itself; it must survive through its parent.
    GameObject* handler = engine.CreateObject("Handler", manager);
    manager->AddComponent<Recorder>(journal, "manager");
    handler->AddComponent<Recorder>(journal, "handler");
    engine.DontDestroyOnLoad(manager);
    EXPECT_TRUE(manager->survivesLoad());
    // A Ref tests false once its object is destroyed, so it can be checked after the loads where a
    // raw pointer could not.
    Ref<GameObject> managerRef(manager);
    Ref<GameObject> sceneRoot(engine.Find("StartupRoot"));
    Frames(1);
    // Clears the survivors' own start-up entries, so that any later entry of theirs would mean a
    // load had touched them.
    journal.clear();

    engine.LoadScene(1);
    Frames(1);
    engine.LoadScene(2);
    Frames(1);
    EXPECT_TRUE(managerRef);
    EXPECT_FALSE(sceneRoot);
    EXPECT_EQ(engine.Find("AdManager/Handler"), handler);
    // One frame before the loads and one after each of the two: 1 + 1 + 1 = 3.
    EXPECT_EQ(manager->GetComponent<Recorder>()->updates, 3) << "it kept running";
    for (const std::string& entry : journal) {
        // Searching backwards from position 0 can match only at the start, so npos means the entry
        // lacks this prefix.
        EXPECT_EQ(entry.rfind("manager", 0), std::string::npos) << entry;
        EXPECT_EQ(entry.rfind("handler", 0), std::string::npos) << entry;
    }
    EXPECT_THAT(journal, ::testing::Contains("Startup:OnDestroy"));
    EXPECT_THAT(journal, ::testing::Contains("MainMenu:OnDestroy"));
}

TEST_F(SceneLoadTest, SurvivorMustBeARoot) {
    GameObject* parent = engine.CreateObject("Parent");
    GameObject* child = engine.CreateObject("Child", parent);
    // Marking a child detaches it from its parent with a warning, and the child then survives
    // alone.
    engine.DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a root"));
    EXPECT_EQ(child->parent(), nullptr);
    engine.LoadScene(1);
    EXPECT_EQ(engine.Find("Child"), child);
    EXPECT_EQ(engine.Find("Parent"), nullptr);
}

TEST_F(SceneLoadTest, SurvivorParentedIntoTheSceneGoesWithIt) {
    engine.LoadScene(0);
    GameObject* music = engine.CreateObject("Music");
    engine.DontDestroyOnLoad(music);
    // Moving a survivor under a scene object clears its mark, so it shares the fate of its new
    // parent.
    music->SetParent(engine.Find("StartupRoot"));
    EXPECT_FALSE(music->survivesLoad());
    Ref<GameObject> ref(music);
    engine.LoadScene(1);
    EXPECT_FALSE(ref);
}

TEST_F(SceneLoadTest, DelayedCallsAndRoutinesOfUnloadedObjectsEnd) {
    engine.LoadScene(0);
    int calls = 0;
    auto* s = engine.Find("StartupRoot")->AddComponent<Scripted>();
    // With zero delay and zero interval the call runs once a frame.
    s->InvokeRepeating(
        "Tick", [&] { ++calls; }, 0.0, 0.0);
    Frames(2);
    engine.LoadScene(1);
    Frames(3);
    // Two frames ran before the load and three after; a call that outlived its object would have
    // made this 5.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace fo::test
