// Hook order: scene load, objects made during a frame, activation and enabling.

#include "platform/engine/EngineFixture.h"
#include "platform/engine/EngineSystem.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace fo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the order of component hooks by letting Recorder components append "label:Hook" strings
// to one journal and comparing it with an exact list. Objects are made either directly, where
// Awake and OnEnable run within the call, or in a scene builder, where they wait until the builder
// has returned. Frames then steps the engine, and Start and the update hooks follow from there.
// Frame numbers start at 1, so an expected startFrame is the number of frames stepped so far,
// counting the one in which Start ran. Clearing the journal between phases makes the next list
// cover the new hooks alone.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectInSceneOrderThenStartsAllBeforeTheFirstUpdate) {
    // Set from the first Awake of the load. C is the last object the builder makes, so finding it
    // there proves the builder had run to its end.
    bool lastObjectExistedAtFirstAwake = false;
    engine.scenes().Add(0, "Main", [&](Engine& e) {
        GameObject* a = e.CreateObject("A");
        // Attached before a1 and a2 so that its Awake precedes the hooks in the journal. It writes
        // nothing there itself.
        a->AddComponent<Scripted>([&](Scripted& s) {
            s.onAwake = [&](Scripted& self) {
                lastObjectExistedAtFirstAwake = self.engine().Find("C") != nullptr;
            };
        });
        a->AddComponent<Recorder>(journal, "a1");
        a->AddComponent<Recorder>(journal, "a2");
        e.CreateObject("B", a)->AddComponent<Recorder>(journal, "b");
        e.CreateObject("C")->AddComponent<Recorder>(journal, "c");
    });

    ASSERT_TRUE(engine.LoadScene("Main"));
    EXPECT_TRUE(lastObjectExistedAtFirstAwake) << "Awake ran before the scene was built";
    // Awake and OnEnable come as a pair per component, in contrast to Start below, which finishes
    // for the whole scene before any Update.
    EXPECT_THAT(journal, ElementsAre("a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable",
                                     "b:Awake", "b:OnEnable", "c:Awake", "c:OnEnable"));

    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("a1:Start", "a2:Start", "b:Start", "c:Start", "a1:FirstUpdate",
                                     "a2:FirstUpdate", "b:FirstUpdate", "c:FirstUpdate"));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFrameAndFirstPhysicsStep) {
    auto* r = engine.CreateObject("Soldier")->AddComponent<Recorder>(journal, "r");
    // No scene is being built, so both hooks have already run when AddComponent returns, without a
    // frame being stepped.
    EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable"));
    // -1 stands for a Start that has not run yet.
    EXPECT_EQ(r->startFrame, -1);

    Frames(3, 1.0 / 30.0);  // 1/30 s per frame: at least one physics step each frame
    EXPECT_EQ(r->startFrame, 1);
    EXPECT_EQ(r->firstFixedFrame, 1);
    EXPECT_EQ(r->firstUpdateFrame, 1);
    EXPECT_EQ(r->updates, 3);
    EXPECT_EQ(r->lateUpdates, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Start"), 1);
}

// Where during a frame a test object gets made.
struct MidFrameCase {
    // Serves as the printed value and as the suffix of the test name, so it must be unique and
    // limited to characters GoogleTest accepts in names.
    const char* where;
    // Called between two frames with the spawner and the creating callback. It must arrange for
    // the callback to run in the very next frame.
    std::function<void(Scripted&, std::function<void()>)> schedule;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const MidFrameCase& c, std::ostream* os) {
    *os << c.where;
}

// The callback is taken by value because a coroutine copies such parameters into its own frame. A
// reference to the caller's temporary would dangle by the time the routine resumes.
Routine AfterNextFrame(std::function<void()> make) {
    co_await NextFrame();
    make();
}

Routine AtEndOfFrame(std::function<void()> make) {
    co_await WaitForEndOfFrame();
    make();
}

class MidFrameCreationTest : public LifecycleTest,
                             public ::testing::WithParamInterface<MidFrameCase> {};

// The spawner makes a Recorder during frame 3 at the given point of the frame.
TEST_P(MidFrameCreationTest, StartComesInTheNextFrameBeforeTheFirstUpdate) {
    Recorder* made = nullptr;
    auto make = [&] {
        // Hooks such as onUpdate stay installed and fire again in frame 4, and physics may step
        // more than once per frame. The guard keeps the first Recorder as the one under test and
        // the journal free of a second one.
        if (!made) {
            made = engine.CreateObject("Made")->AddComponent<Recorder>(journal, "made");
        }
    };
    auto* spawner = engine.CreateObject("Spawner")->AddComponent<Scripted>();
    // Moves the engine to frame 2, so the object is made in frame 3 and its Start is due in frame
    // 4. The frame length matters to the FixedUpdate case, which needs a physics step in frame 3.
    Frames(2, 1.0 / 30.0);
    GetParam().schedule(*spawner, make);
    Frames(1, 1.0 / 30.0);

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->awakeFrame, 3);
    // Holds even for the FixedUpdate and Update cases, where other hooks of frame 3 are still to
    // come after the object is made.
    EXPECT_EQ(made->startFrame, -1) << "Start ran in the frame the component was made";
    EXPECT_EQ(made->updates, 0);
    EXPECT_EQ(made->fixedUpdates, 0);

    Frames(1, 1.0 / 30.0);
    EXPECT_EQ(made->startFrame, 4);
    EXPECT_EQ(made->firstFixedFrame, 4);
    EXPECT_EQ(made->firstUpdateFrame, 4);
    EXPECT_THAT(journal,
                ElementsAre("made:Awake", "made:OnEnable", "made:Start", "made:FirstUpdate"));
}

// Each lambda takes the callback by value, and those that install a hook capture a copy, since the
// hook runs after schedule has returned. The last lambda turns the label into the test name,
// giving for instance a case that ends in "/DelayedCall".
INSTANTIATE_TEST_SUITE_P(
    Engine, MidFrameCreationTest,
    ::testing::Values(
        MidFrameCase{"Update",
                     [](Scripted& s, auto make) { s.onUpdate = [make](Scripted&) { make(); }; }},
        MidFrameCase{
            "FixedUpdate",
            [](Scripted& s, auto make) { s.onFixedUpdate = [make](Scripted&) { make(); }; }},
        MidFrameCase{
            "LateUpdate",
            [](Scripted& s, auto make) { s.onLateUpdate = [make](Scripted&) { make(); }; }},
        MidFrameCase{"RoutineAfterUpdate",
                     [](Scripted& s, auto make) { s.StartRoutine(AfterNextFrame(make)); }},
        MidFrameCase{"EndOfFrameRoutine",
                     [](Scripted& s, auto make) { s.StartRoutine(AtEndOfFrame(make)); }},
        MidFrameCase{"DelayedCall", [](Scripted& s, auto make) { s.Invoke("Make", make, 0.0); }},
        MidFrameCase{"DispatcherAction",
                     [](Scripted& s, auto make) { s.engine().dispatcher().Enqueue(make); }}),
    [](const auto& info) { return std::string(info.param.where); });

TEST_F(LifecycleTest, ComponentsOnAnInactiveObjectWakeWhenItIsActivated) {
    GameObject* parent = engine.CreateObject("Panel");
    GameObject* child = engine.CreateObject("Button", parent);
    // Switched off before the components are added, otherwise they would wake inside AddComponent.
    // The child's own active flag is untouched; it is off through its parent.
    parent->SetActive(false);
    auto* own = parent->AddComponent<Recorder>(journal, "own");
    auto* nested = child->AddComponent<Recorder>(journal, "nested");
    Frames(3);
    EXPECT_THAT(journal, IsEmpty());

    parent->SetActive(true);
    // Activation wakes the parent's components and then the child's inside the SetActive call.
    // Start waits for the next frame, which is 4 after the three idle ones.
    EXPECT_THAT(journal,
                ElementsAre("own:Awake", "own:OnEnable", "nested:Awake", "nested:OnEnable"));
    Frames(1);
    EXPECT_EQ(own->startFrame, 4);
    EXPECT_EQ(nested->startFrame, 4);
    EXPECT_EQ(nested->firstUpdateFrame, 4);
}

TEST_F(LifecycleTest, AnInactiveSceneObjectWakesOnActivationNotAtLoad) {
    engine.scenes().Add(0, "Main", [&](Engine& e) {
        GameObject* hidden = e.CreateObject("Hidden");
        hidden->AddComponent<Recorder>(journal, "hidden");
        // Switching off after AddComponent is early enough here, because nothing wakes until the
        // builder returns.
        hidden->SetActive(false);
        e.CreateObject("Shown")->AddComponent<Recorder>(journal, "shown");
    });
    engine.LoadScene(0);
    Frames(1);
    EXPECT_THAT(journal,
                ElementsAre("shown:Awake", "shown:OnEnable", "shown:Start", "shown:FirstUpdate"));
    journal.clear();
    // Find has to return inactive objects too, or this line would have nothing to activate.
    engine.Find("Hidden")->SetActive(true);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("hidden:Awake", "hidden:OnEnable", "hidden:Start",
                                     "hidden:FirstUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesWithItsObjectButStartsOnlyOnceEnabled) {
    GameObject* o = engine.CreateObject("Door");
    // The object is off while the component is attached, so SetEnabled(false) takes effect before
    // Awake. On an active object OnEnable would already have run.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>(journal, "r");
    r->SetEnabled(false);
    o->SetActive(true);
    Frames(2);
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // enabled.
    EXPECT_THAT(journal, ElementsAre("r:Awake"));
    EXPECT_EQ(r->updates, 0);

    r->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:FirstUpdate"));
}

TEST_F(LifecycleTest, DisablingAndEnablingPairsTheHooksAndNeverRepeatsStart) {
    GameObject* o = engine.CreateObject("Lamp");
    auto* r = o->AddComponent<Recorder>(journal, "r");
    Frames(1);
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(r->updates, 1) << "a disabled component got Update";
    r->SetEnabled(true);
    o->SetActive(false);
    o->SetActive(false);  // no change, no hooks
    o->SetActive(true);
    Frames(1);
    // After Start, the first OnDisable and OnEnable come from SetEnabled, the second pair from
    // SetActive. The repeated SetActive(false) adds nothing, and the last frame adds neither a
    // Start nor a FirstUpdate.
    EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:FirstUpdate",
                                     "r:OnDisable", "r:OnEnable", "r:OnDisable", "r:OnEnable"));
    // One update in frame 1 and one in frame 4; frames 2 and 3 passed while the component was
    // disabled.
    EXPECT_EQ(r->updates, 2);
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsStartStartsWhenEnabledAgain) {
    auto* r = engine.CreateObject("Late")->AddComponent<Recorder>(journal, "r");
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(r->startFrame, -1);
    r->SetEnabled(true);
    Frames(1);
    // Two frames passed while it was disabled, so the pending Start runs in the third.
    EXPECT_EQ(r->startFrame, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Start"), 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringAwakeWakesBeforeTheFollowingSceneObjects) {
    engine.scenes().Add(0, "Main", [&](Engine& e) {
        e.CreateObject("Maker")->AddComponent<Scripted>([&](Scripted& s) {
            s.onAwake = [&](Scripted& self) {
                // Added while the scene is being woken, the Recorder wakes ahead of Next, although
                // Next was made before it.
                self.gameObject().AddComponent<Recorder>(journal, "added");
            };
        });
        e.CreateObject("Next")->AddComponent<Recorder>(journal, "next");
    });
    engine.LoadScene(0);
    EXPECT_THAT(journal,
                ElementsAre("added:Awake", "added:OnEnable", "next:Awake", "next:OnEnable"));
    Frames(1);
    EXPECT_EQ(engine.Find("Maker")->GetComponent<Recorder>()->startFrame, 1);
}

TEST_F(LifecycleTest, ObjectActivatedWhileASceneIsBuiltWakesWithThatScene) {
    GameObject* manager = engine.CreateObject("AdManager");
    GameObject* panel = engine.CreateObject("LoadingPanel", manager);
    panel->SetActive(false);
    panel->AddComponent<Recorder>(journal, "panel");
    // Keeps the manager and its panel through the load below, so the builder can still find them.
    engine.DontDestroyOnLoad(manager);
    bool sceneBuiltAtAwake = false;
    panel->AddComponent<Scripted>([&](Scripted& s) {
        s.onAwake = [&](Scripted& self) {
            sceneBuiltAtAwake = self.engine().Find("LevelEnd") != nullptr;
        };
    });
    engine.scenes().Add(1, "Gameplay", [&](Engine& e) {
        // The path reaches an inactive child. Activating it during the build must not wake it yet:
        // LevelEnd is made on the next line, and the panel's Awake checks that it exists.
        e.Find("AdManager/LoadingPanel")->SetActive(true);
        e.CreateObject("LevelEnd")->AddComponent<Recorder>(journal, "levelEnd");
    });
    engine.LoadScene(1);
    EXPECT_TRUE(sceneBuiltAtAwake);
    EXPECT_THAT(journal, ElementsAre("panel:Awake", "panel:OnEnable", "levelEnd:Awake",
                                     "levelEnd:OnEnable"));
}

TEST_F(LifecycleTest, ComponentEnabledWhileTheSceneIsBuiltWakesWithTheScene) {
    engine.scenes().Add(0, "Main", [&](Engine& e) {
        auto* r = e.CreateObject("Toggled")->AddComponent<Recorder>(journal, "toggled");
        r->SetEnabled(false);
        // Enabling normally triggers the waking hooks, but during a build it must leave them to
        // the end of the load. The toggle leaves no trace: one Awake, one OnEnable and no
        // OnDisable.
        r->SetEnabled(true);
        EXPECT_TRUE(journal.empty()) << "woke before the scene was built";
        e.CreateObject("Next")->AddComponent<Recorder>(journal, "next");
    });
    engine.LoadScene(0);
    EXPECT_THAT(journal,
                ElementsAre("toggled:Awake", "toggled:OnEnable", "next:Awake", "next:OnEnable"));
}

TEST_F(LifecycleTest, OnEnableThatSwitchesItsObjectOffLeavesTheRestDisabled) {
    GameObject* o = engine.CreateObject("Flicker");
    o->SetActive(false);
    // Attached first, so it switches the object off in the middle of its activation, before the
    // Recorder beside it and the one on the child have had their turn.
    o->AddComponent<Scripted>()->onEnable = [](Scripted& s) { s.gameObject().SetActive(false); };
    o->AddComponent<Recorder>(journal, "later");
    engine.CreateObject("Child", o)->AddComponent<Recorder>(journal, "child");
    o->SetActive(true);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_THAT(journal, IsEmpty()) << "components woke on an object that is off";
    // With the hook left in place, the second activation would switch the object off again.
    o->GetComponent<Scripted>()->onEnable = nullptr;
    o->SetActive(true);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("later:Awake", "later:OnEnable", "child:Awake",
                                     "child:OnEnable", "later:Start", "child:Start",
                                     "later:FirstUpdate", "child:FirstUpdate"));
}

TEST_F(LifecycleTest, ApplicationPauseAndFocusReachActiveComponentsOnly) {
    std::vector<std::string> events;
    // Builds a setup callback for one component. The label is copied into the hooks, while events
    // is captured by reference and shared by both listeners.
    auto listen = [&](const char* label) {
        return [&events, label](Scripted& s) {
            s.onPause = [&events, label](Scripted&, bool p) {
                events.push_back(std::string(label) + (p ? ":paused" : ":resumed"));
            };
            s.onFocus = [&events, label](Scripted&, bool f) {
                events.push_back(std::string(label) + (f ? ":focus" : ":blur"));
            };
        };
    };
    engine.CreateObject("Shown")->AddComponent<Scripted>(listen("shown"));
    GameObject* hidden = engine.CreateObject("Hidden");
    hidden->AddComponent<Scripted>(listen("hidden"));
    hidden->SetActive(false);
    Frames(1);

    engine.SetApplicationPause(true);
    EXPECT_TRUE(engine.applicationPaused());
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    engine.SetApplicationPause(false);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_THAT(events, ElementsAre("shown:paused", "shown:blur", "shown:focus", "shown:resumed"));
}

// The store hands a frame's writes over at the frame's end and flushes on pause: the end comes
// after everything the frame did (a scene load it asked for included), once per frame and
// once per call run as part of a frame, and the pause after every component heard it.
class EndAndPauseHooks final : public EngineSystem {
public:
    explicit EndAndPauseHooks(std::vector<std::string>& events) : events_(events) {}
    void OnLateFrame(Engine&) override { events_.push_back("late"); }
    void OnSceneLoaded(Engine&) override { events_.push_back("loaded"); }
    void OnFrameEnd(Engine&) override { events_.push_back("end"); }
    void OnApplicationPause(Engine&, bool paused) override {
        events_.push_back(paused ? "system:paused" : "system:resumed");
    }

private:
    // Refers to the test's own vector, which the component hooks write to as well, so one list
    // shows how system and component calls interleave. The vector must outlive this object.
    std::vector<std::string>& events_;
};

TEST_F(LifecycleTest, FrameEndComesLastAndPauseReachesSystemsAfterComponents) {
    std::vector<std::string> events;
    EndAndPauseHooks hooks(events);
    engine.AddSystem(&hooks);
    engine.scenes().Add(0, "Menu", [&](Engine& e) {
        e.CreateObject("Listener")->AddComponent<Scripted>([&](Scripted& s) {
            s.onPause = [&](Scripted&, bool p) { events.push_back(p ? "paused" : "resumed"); };
        });
    });
    // Gives "loaded" and then "end", as the end waits for the load requested inside the call. The
    // plain frame after it gives "late", "end", and each pause change gives the component, the
    // system and then "end".
    engine.RunAsPartOfFrame([&] { engine.LoadScene(0); });
    Frames(1);
    engine.SetApplicationPause(true);
    engine.SetApplicationPause(false);
    // The engine was given a pointer to a local variable and outlives it, so the system has to be
    // taken out before the test returns.
    engine.RemoveSystem(&hooks);
    EXPECT_THAT(events, ElementsAre("loaded", "end", "late", "end", "paused", "system:paused",
                                    "end", "resumed", "system:resumed", "end"));
}

TEST_F(LifecycleTest, PauseHookThatReloadsTheSceneIsSafe) {
    int pauses = 0;
    engine.scenes().Add(0, "Menu", [&](Engine& e) {
        for (const char* name : {"A", "B", "C"}) {
            e.CreateObject(name)->AddComponent<Scripted>([&](Scripted& s) {
                s.onPause = [&](Scripted& self, bool) {
                    ++pauses;
                    // Requested three times, once per object. Loading at once from the first hook
                    // would tear down the scene while B and C were still waiting for the pause.
                    self.engine().LoadScene("Menu");
                };
            });
        }
    });
    engine.LoadScene(0);
    engine.SetApplicationPause(true);
    // The reload waits until the pause has reached the whole scene, then happens once.
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(engine.roots().size(), 3u);
    // The first load plus a single reload; three separate reloads would give 4.
    EXPECT_EQ(engine.ScenesLoaded(), 2);
}

// Components without an Update leave the update list on their first frame, leaving holes;
// the ones that stay keep attach order through disables and re-enables, in either order.
struct Quiet : Component {};
// Writes its bare label on every Update, so the journal reads as the update order itself. It keeps
// a reference to the journal, which must outlive the component.
struct Loud : Component {
    Loud(std::vector<std::string>& journal, std::string label)
        : journal(journal), label(std::move(label)) {}
    void Update() override { journal.push_back(label); }
    std::vector<std::string>& journal;
    std::string label;
};

TEST_F(LifecycleTest, UpdateOrderSurvivesComponentsLeavingAndRejoiningTheList) {
    GameObject* crowd = engine.CreateObject("Crowd");
    std::vector<Loud*> loud;
    for (int i = 0; i < 40; ++i) {
        crowd->AddComponent<Quiet>();
        // True for i = 0, 10, 20 and 30, giving labels "0" to "3" with ten Quiet components
        // between neighbours. Their leaving opens wide gaps in the list.
        if (i % 10 == 0) {
            loud.push_back(crowd->AddComponent<Loud>(journal, std::to_string(i / 10)));
        }
    }
    // Two frames, because the Quiet components drop out during the first and the second runs over
    // what is left.
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("0", "1", "2", "3", "0", "1", "2", "3"));
    journal.clear();
    loud[1]->SetEnabled(false);
    loud[2]->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("0", "3"));
    journal.clear();
    // Rejoining in the order 2, 1 would show up as "0", "3", "2", "1" if components were simply
    // appended again. The expected order puts both back in their old places, with the newly
    // attached "4" at the end.
    loud[2]->SetEnabled(true);
    loud[1]->SetEnabled(true);
    crowd->AddComponent<Loud>(journal, "4");
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("0", "1", "2", "3", "4", "0", "1", "2", "3", "4"));
}

}  // namespace
}  // namespace fo::test
