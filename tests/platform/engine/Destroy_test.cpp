// Destruction is deferred to the end of the frame (or a delay); weak handles read empty after.

#include "platform/engine/EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DestroyTest : public EngineTest {
protected:
    // Gives the index of the first matching entry, or -1 if there is none. An absent entry would
    // count as earlier than all others, so check that an entry exists before comparing positions.
    std::ptrdiff_t At(const std::string& entry) const {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? -1 : it - journal.begin();
    }
};

// The handle is taken by value, so the coroutine keeps its own copy while suspended. The flag is a
// reference and must outlive the routine.
Routine SeeAtEndOfFrame(Ref<GameObject> target, bool& present) {
    co_await WaitForEndOfFrame();
    present = static_cast<bool>(target);
}

TEST_F(DestroyTest, ObjectStaysUntilTheEndOfTheFrameThenGoesWithItsChildren) {
    GameObject* tank = engine.CreateObject("Tank");
    GameObject* turret = engine.CreateObject("Turret", tank);
    GameObject* barrel = engine.CreateObject("Barrel", turret);
    GameObject* hatch = engine.CreateObject("Hatch", tank);
    tank->AddComponent<Recorder>(journal, "tank");
    turret->AddComponent<Recorder>(journal, "turret");
    auto* barrelRec = barrel->AddComponent<Recorder>(journal, "barrel");
    hatch->AddComponent<Recorder>(journal, "hatch");
    Ref<GameObject> tankRef(tank);
    Ref<Recorder> barrelRef(barrelRec);

    bool presentAtEndOfFrame = false;
    int tankLateUpdates = -1;  // read in the bomb's LateUpdate, after the tank's
    // Created after the tank, so that its LateUpdate runs later in the frame and can read the
    // tank's finished count.
    auto* bomb = engine.CreateObject("Bomb")->AddComponent<Scripted>();
    bomb->onUpdate = [&](Scripted& self) {
        // Scripted raises its counter before it calls the hook, so this is true in the second
        // frame.
        if (self.updates == 2) {
            self.engine().Destroy(tank);
            EXPECT_TRUE(tank->pendingDestroy());
            // The wait resumes before the end-of-frame destruction, so the routine still finds the
            // tank.
            self.StartRoutine(SeeAtEndOfFrame(tankRef, presentAtEndOfFrame));
        }
    };
    bomb->onLateUpdate = [&](Scripted& self) {
        if (self.lateUpdates == 2) {
            if (tankRef && tankRef->GetComponent<Recorder>()) {
                tankLateUpdates = tankRef->GetComponent<Recorder>()->lateUpdates;
            }
        }
    };
    Frames(1);
    // Drops the start-up entries, leaving just what the destruction writes.
    journal.clear();
    Frames(1);

    EXPECT_EQ(tankLateUpdates, 2) << "the doomed object still got its LateUpdate";
    EXPECT_TRUE(presentAtEndOfFrame);
    EXPECT_FALSE(tankRef);
    EXPECT_FALSE(barrelRef);
    EXPECT_EQ(tankRef.Get(), nullptr);
    EXPECT_EQ(engine.Find("Tank"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);
    // Only the bomb is left.
    ASSERT_EQ(engine.roots().size(), 1u);

    // Four recorders with one OnDisable and one OnDestroy apiece.
    ASSERT_EQ(journal.size(), 8u);
    for (const char* label : {"tank", "turret", "barrel", "hatch"}) {
        const std::string l(label);
        EXPECT_GE(At(l + ":OnDisable"), 0) << label;
        // Indices 0 to 3 are taken by the four OnDisable entries, so an OnDestroy at 4 or later
        // means the whole tree was disabled before any of it was destroyed.
        EXPECT_GE(At(l + ":OnDestroy"), 4) << label << ": OnDestroy before every OnDisable";
    }
    // Children are destroyed before their parents; siblings such as turret and hatch are not
    // ordered against each other here.
    EXPECT_LT(At("barrel:OnDestroy"), At("turret:OnDestroy"));
    EXPECT_LT(At("turret:OnDestroy"), At("tank:OnDestroy"));
    EXPECT_LT(At("hatch:OnDestroy"), At("tank:OnDestroy"));
}

TEST_F(DestroyTest, DelayedDestroyWaitsForGameTime) {
    GameObject* shell = engine.CreateObject("Shell");
    shell->AddComponent<Recorder>(journal, "shell");
    Ref<GameObject> ref(shell);
    engine.Destroy(shell, 1.0);
    // 7 * 0.125 = 0.875 s, just short of the delay. The step is exact in binary, so the eighth
    // frame below reaches 1.0 with no rounding error.
    Frames(7, 0.125);
    ASSERT_TRUE(ref);
    // An object whose delay is still running does not count as pending.
    EXPECT_FALSE(ref->pendingDestroy());
    // With game time stopped, ten more frames add nothing to the 0.875 s.
    engine.SetTimeScale(0.0);
    Frames(10, 0.125);
    ASSERT_TRUE(ref) << "a delayed destroy counts game time";
    engine.SetTimeScale(1.0);
    Frames(1, 0.125);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.back(), "shell:OnDestroy");
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
    GameObject* o = engine.CreateObject("Soldier");
    auto* doomed = o->AddComponent<Recorder>(journal, "doomed");
    auto* kept = o->AddComponent<Scripted>();
    Ref<Recorder> ref(doomed);
    Frames(1);
    engine.Destroy(doomed);
    engine.Destroy(doomed);  // twice in a frame: once
    EXPECT_EQ(o->GetComponent<Recorder>(), doomed) << "gone only at the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o->GetComponent<Scripted>(), kept);
    EXPECT_EQ(o->components().size(), 1u);
    // The exact list also shows that the second Destroy added no further OnDisable or OnDestroy.
    EXPECT_THAT(journal, ElementsAre("doomed:Awake", "doomed:OnEnable", "doomed:Start",
                                     "doomed:FirstUpdate", "doomed:OnDisable", "doomed:OnDestroy"));
    EXPECT_EQ(engine.Find("Soldier"), o);
}

TEST_F(DestroyTest, DestroyingTwiceRunsTheHooksOnce) {
    GameObject* o = engine.CreateObject("Crate");
    o->AddComponent<Recorder>(journal, "crate");
    engine.Destroy(o);
    // This request is still waiting when the crate goes at the end of the first frame.
    engine.Destroy(o, 0.5);
    // A null target is ignored. The cast is needed because Destroy also accepts components, and a
    // bare nullptr would not say which is meant.
    engine.Destroy(static_cast<GameObject*>(nullptr));
    // At 1/60 s per frame this is about 0.67 s, long enough for the 0.5 s request to come due
    // after its object has gone.
    Frames(40);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "crate:OnDestroy"), 1);
}

TEST_F(DestroyTest, ObjectDestroyedFromOnDestroyGoesInTheSameFrame) {
    GameObject* second = engine.CreateObject("Second");
    second->AddComponent<Recorder>(journal, "second");
    Ref<GameObject> secondRef(second);
    GameObject* first = engine.CreateObject("First");
    first->AddComponent<Scripted>()->onDestroy = [second](Scripted& self) {
        // Runs while the end-of-frame destruction is already under way, so that pass must also
        // pick up objects queued during it.
        self.engine().Destroy(second);
    };
    engine.Destroy(first);
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(DestroyTest, ObjectThatNeverWokeGetsNoHooks) {
    GameObject* hidden = engine.CreateObject("Hidden");
    // Deactivated before the component is added; otherwise Awake would run and the destroy hooks
    // would be owed.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(journal, "hidden");
    Ref<GameObject> ref(hidden);
    engine.Destroy(hidden);
    Frames(1);
    EXPECT_FALSE(ref);
    // OnDisable and OnDestroy are paired with an earlier Awake, so a component that never woke
    // gets neither.
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(DestroyTest, DestroyingAChildDetachesItFromItsParent) {
    GameObject* squad = engine.CreateObject("Squad");
    GameObject* a = engine.CreateObject("A", squad);
    engine.CreateObject("B", squad);
    engine.Destroy(a);
    // The child list, too, stays unchanged until the end of the frame.
    EXPECT_EQ(squad->children().size(), 2u);
    Frames(1);
    ASSERT_EQ(squad->children().size(), 1u);
    EXPECT_EQ(squad->Child(0)->name(), "B");
    EXPECT_EQ(engine.Find("Squad/A"), nullptr);
}

TEST_F(DestroyTest, EngineTeardownRunsTheDestroyHooks) {
    {
        // Declared before the engine, which refers to it, so the clock is destroyed last.
        DeterministicClock otherClock;
        Engine other{otherClock};
        other.CreateObject("Last")->AddComponent<Recorder>(journal, "last");
        other.AdvanceFrames(1);
    }
    // Leaving the block destroyed the engine. The journal belongs to the fixture and is still
    // there to take the last two entries.
    EXPECT_THAT(journal, ElementsAre("last:Awake", "last:OnEnable", "last:Start",
                                     "last:FirstUpdate", "last:OnDisable", "last:OnDestroy"));
}

TEST_F(DestroyTest, ShutdownDestroysSurvivorsTooAndDropsPendingLoads) {
    engine.scenes().Add(0, "Menu", [this](Engine& e) {
        e.CreateObject("Menu")->AddComponent<Recorder>(journal, "menu");
    });
    engine.LoadScene(0);
    GameObject* manager = engine.CreateObject("AdManager");
    manager->AddComponent<Recorder>(journal, "manager");
    // Protects the object from scene loads, but not from Shutdown.
    engine.DontDestroyOnLoad(manager);
    // Still unfinished when Shutdown comes one frame later, which makes it the pending load to be
    // dropped.
    auto op = engine.LoadSceneAsync(0);
    Frames(1);
    journal.clear();

    engine.Shutdown();
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "manager:OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "menu:OnDestroy"), 1);
    // Gives a load that had survived the shutdown plenty of frames in which to fill the scene
    // again.
    Frames(20);
    EXPECT_TRUE(engine.roots().empty()) << "no load resumed after the shutdown";
    EXPECT_FALSE(op->isDone());
}

TEST_F(DestroyTest, RefsReadEmptyOnceTheirTargetsDestructionBegins) {
    GameObject* truck = engine.CreateObject("Truck");
    GameObject* wheel = engine.CreateObject("Wheel", truck);
    Ref<GameObject> wheelRef(wheel);
    Ref<Component> wheelPart(wheel->AddComponent<Recorder>(journal, "wheel"));
    // Both flags start as true, so a hook that never ran would fail the test as well.
    bool wheelSeenByParent = true;
    bool selfSeenInOnDisable = true;
    auto* body = truck->AddComponent<Scripted>();
    Ref<Component> bodyRef(body);
    // The component's own handle is already empty in OnDisable, before its OnDestroy.
    body->onDisable = [&](Scripted&) { selfSeenInOnDisable = static_cast<bool>(bodyRef); };
    // Children go first: by the parent's OnDestroy the wheel's OnDestroy has run.
    body->onDestroy = [&](Scripted&) { wheelSeenByParent = wheelRef || wheelPart; };
    engine.Destroy(truck);
    Frames(1);
    EXPECT_FALSE(wheelSeenByParent);
    EXPECT_FALSE(selfSeenInOnDisable);

    // The same rule for a component destroyed on its own, not along with its object.
    auto* lamp = engine.CreateObject("Lamp")->AddComponent<Scripted>();
    Ref<Component> lampRef(lamp);
    bool lampSeenInItsOnDestroy = true;
    lamp->onDestroy = [&](Scripted&) { lampSeenInItsOnDestroy = static_cast<bool>(lampRef); };
    engine.Destroy(static_cast<Component*>(lamp));
    Frames(1);
    EXPECT_FALSE(lampSeenInItsOnDestroy);
}

TEST_F(DestroyTest, RefsIntoAnUnloadingSceneReadEmptyForTheWholeUnload) {
    std::vector<bool> seen;
    engine.scenes().Add(0, "Level", [&](Engine& e) {
        auto* first = e.CreateObject("First")->AddComponent<Scripted>();
        auto* second = e.CreateObject("Second")->AddComponent<Scripted>();
        Ref<Component> firstRef(first);
        Ref<Component> secondRef(second);
        // Whichever goes first, it must not reach the other through a Ref.
        first->onDestroy = [&seen, secondRef](Scripted&) { seen.push_back(bool(secondRef)); };
        second->onDestroy = [&seen, firstRef](Scripted&) { seen.push_back(bool(firstRef)); };
    });
    engine.scenes().Add(1, "Menu", [](Engine& e) { e.CreateObject("Menu"); });
    engine.LoadScene(0);
    engine.LoadScene(1);
    // Two entries show that both hooks ran. Both are false, so the result does not depend on which
    // went first.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST(RefTest, EmptyAndEqualityRules) {
    DeterministicClock clock;
    Engine engine{clock};
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    Ref<GameObject> empty;
    Ref<GameObject> none(nullptr);
    Ref<GameObject> refA(a);
    EXPECT_FALSE(empty);
    // A default-constructed handle and one made from null are the same empty value.
    EXPECT_TRUE(empty == none);
    EXPECT_TRUE(refA == a);
    EXPECT_FALSE(refA == b);
    // Dereferencing gives the object itself, not a copy.
    EXPECT_EQ(&*refA, a);
    refA.Reset();
    EXPECT_FALSE(refA);
}

}  // namespace
}  // namespace fo::test
