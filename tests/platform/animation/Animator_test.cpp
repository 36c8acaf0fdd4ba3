/*
 * Steps Animator components through an engine in fixed frames and checks their state, clock,
 * parameters and log output. Controllers describe parameters, states and transitions; each
 * animator made from one keeps its own values and position. Setting a parameter changes no state
 * by itself: transitions are evaluated when a frame advances, so tests set a value, call Steps()
 * and then look. Play() is the exception and takes effect at once. Misuse is reported through the
 * log and otherwise ignored, so those tests check both the message and the unchanged state.
 */
#include "platform/animation/Animator.h"

#include "platform/engine/EngineFixture.h"

#include <functional>

namespace fo::test {
namespace {

// State lengths in the controllers below are multiples of this step, so the end of a motion falls
// on a frame: 0.5 s is five steps and 0.8 s is eight.
constexpr double kStep = 0.1;

class AnimatorTest : public EngineTest {
protected:
    // Each call creates a new object, so two animators in one test never share a component.
    // Without a controller the animator is left bare, which the tests of undeclared parameters
    // rely on.
    Animator* MakeAnimator(std::shared_ptr<const AnimatorController> controller = nullptr) {
        auto* animator = engine.CreateObject("Model")->AddComponent<Animator>();
        if (controller) {
            animator->SetController(std::move(controller));
        }
        return animator;
    }
    void Steps(int n) { Frames(n, kStep); }
};

// The hostage: an integer picks standing or running from any state.
std::shared_ptr<AnimatorController> HostageController() {
    // Both transitions start from any state and test the same integer for different values, so at
    // most one can hold at a time. The initial value matches neither, which keeps a new animator
    // in Idle until the test sets 1 or 2.
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("AnimState")
        .AddState("Idle")
        .AddState("Stand")
        .AddState("Run", 0.8)
        .AddAnyStateTransition("Stand", {AnimatorCondition::IntEquals("AnimState", 1)})
        .AddAnyStateTransition("Run", {AnimatorCondition::IntEquals("AnimState", 2)});
    return c;
}

// The remote detonator: a trigger plays a one-off motion that returns to idle when done.
std::shared_ptr<AnimatorController> RemoteController() {
    // The way back has no condition, only an exit time of 1.0, meaning one full length of Place:
    // 0.5 s or five frames after entering it. The trigger is tested only in Idle, so setting it
    // during Place has to wait.
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Place")
        .AddState("Idle")
        .AddState("Place", 0.5, false)
        .AddTransition("Idle", "Place", {AnimatorCondition::Triggered("Place")})
        .AddTransition("Place", "Idle", {}, 1.0);
    return c;
}

// With no controller there is nothing to check names against, so a Set creates the parameter with
// the type of that call.
TEST_F(AnimatorTest, ParametersOfEveryTypeAreCreatedOnFirstSetWithoutAController) {
    Animator* animator = MakeAnimator();
    animator->SetInteger("AnimState", 2);
    animator->SetFloat("Blend", 0.25f);
    animator->SetBool("Alert", true);
    animator->SetTrigger("Place");
    EXPECT_EQ(animator->GetInteger("AnimState"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.25f);
    EXPECT_TRUE(animator->GetBool("Alert"));
    EXPECT_TRUE(animator->IsTriggerSet("Place"));
    animator->ResetTrigger("Place");
    EXPECT_FALSE(animator->IsTriggerSet("Place"));
    // ResetTrigger clears the flag but keeps the parameter, so all four names are still counted.
    EXPECT_EQ(animator->parameters().size(), 4u);
    EXPECT_EQ(animator->currentState(), "");
    EXPECT_EQ(log.Count("does not exist"), 0);
}

// Declared values are defaults copied per animator. Writing 7 through the first one must not alter
// what a second animator on the same controller starts with.
TEST_F(AnimatorTest, DeclaredParametersStartAtTheControllerValues) {
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("AnimState", 1).AddFloat("Blend", 0.5f).AddBool("Alert", true).AddTrigger("Place");
    Animator* animator = MakeAnimator(c);
    EXPECT_EQ(animator->GetInteger("AnimState"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.5f);
    EXPECT_TRUE(animator->GetBool("Alert"));
    EXPECT_FALSE(animator->IsTriggerSet("Place"));
    animator->SetInteger("AnimState", 7);
    // A second animator on the same controller has values of its own.
    EXPECT_EQ(MakeAnimator(c)->GetInteger("AnimState"), 1);
}

// Once a controller is present its declarations are the full list, and a Set no longer creates
// parameters. Getters and setters alike must warn, so each accessor is called once.
TEST_F(AnimatorTest, UnknownParameterIsWarnedAboutForEveryAccessorAndChangesNothing) {
    Animator* animator = MakeAnimator(HostageController());
    const std::vector<std::function<void()>> uses = {
        [&] { animator->SetInteger("Nope", 1); }, [&] { animator->GetInteger("Nope"); },
        [&] { animator->SetFloat("Nope", 1); },   [&] { animator->GetFloat("Nope"); },
        [&] { animator->SetBool("Nope", true); }, [&] { animator->GetBool("Nope"); },
        [&] { animator->SetTrigger("Nope"); },    [&] { animator->ResetTrigger("Nope"); },
        [&] { animator->IsTriggerSet("Nope"); },
    };
    for (const auto& use : uses) {
        use();
    }
    // Nine uses must give exactly nine messages, so repeated warnings are not merged. The count is
    // taken before the last GetInteger below, which uses the unknown name again.
    EXPECT_EQ(log.Count("Parameter 'Nope' does not exist."), static_cast<int>(uses.size()));
    EXPECT_FALSE(animator->HasParameter("Nope"));
    // Only the declared AnimState remains; none of the failed setters added an entry.
    EXPECT_EQ(animator->parameters().size(), 1u);
    EXPECT_EQ(animator->GetInteger("Nope"), 0);
}

// A parameter keeps its type for good. A mismatched Set is dropped without conversion, and a
// mismatched GetBool gives false even though the stored integer is 2.
TEST_F(AnimatorTest, WrongTypeIsWarnedAboutAndLeavesTheValue) {
    Animator* animator = MakeAnimator(HostageController());
    animator->SetInteger("AnimState", 2);
    animator->SetFloat("AnimState", 5.0f);
    animator->SetTrigger("AnimState");
    EXPECT_FALSE(animator->GetBool("AnimState"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Parameter 'AnimState' is of type int, not float."));
    EXPECT_TRUE(log.Contains("is of type int, not trigger"));
    EXPECT_TRUE(log.Contains("is of type int, not bool"));
    EXPECT_EQ(animator->GetInteger("AnimState"), 2);

    // Without a controller too: the first Set fixes the type.
    Animator* loose = MakeAnimator();
    loose->SetBool("Alert", true);
    loose->SetInteger("Alert", 3);
    EXPECT_TRUE(loose->GetBool("Alert"));
    EXPECT_TRUE(log.Contains("Parameter 'Alert' is of type bool, not int."));
}

// The frame that takes a transition leaves the new state at time 0. Four more frames of 0.1 s
// therefore give 0.4 s in Run, and 0.4 of its 0.8 s length is a normalized time of 0.5.
TEST_F(AnimatorTest, IntegerParameterDrivesTheVisibleState) {
    Animator* animator = MakeAnimator(HostageController());
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetInteger("AnimState", 2);
    EXPECT_EQ(animator->currentState(), "Idle");  // evaluated with the frame
    Steps(1);
    EXPECT_EQ(animator->currentState(), "Run");
    Steps(4);
    // Still true every frame, but an any-state transition never re-enters the current state.
    EXPECT_NEAR(animator->stateTime(), 0.4, 1e-9);
    EXPECT_NEAR(animator->normalizedTime(), 0.5, 1e-9);
    animator->SetInteger("AnimState", 1);
    Steps(1);
    EXPECT_TRUE(animator->IsInState("Stand"));
    // Exact comparison is fine here: the time is set to zero on entry, not summed up from steps.
    EXPECT_EQ(animator->stateTime(), 0.0);
}

// Place is entered on frame 1 and left on frame 6. The remaining 14 frames leave room for further
// rounds, so a trigger that was not cleared would be caught entering Place again.
TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionOnly) {
    Animator* animator = MakeAnimator(RemoteController());
    animator->SetTrigger("Place");
    EXPECT_TRUE(animator->IsTriggerSet("Place"));

    int placeEntries = 0;
    std::string last = animator->currentState();
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        // Counts only changes into Place, so the frames spent staying there do not add to the
        // total.
        if (animator->currentState() != last && animator->IsInState("Place")) {
            ++placeEntries;
        }
        last = animator->currentState();
        if (i == 0) {
            EXPECT_TRUE(animator->IsInState("Place"));
            EXPECT_FALSE(animator->IsTriggerSet("Place"));
        }
    }
    EXPECT_EQ(placeEntries, 1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionCanTakeIt) {
    Animator* animator = MakeAnimator(RemoteController());
    animator->SetTrigger("Place");
    // The first frame enters Place and the second adds 0.1 s.
    Steps(2);  // in Place, 0.1 s of 0.5 s
    ASSERT_TRUE(animator->IsInState("Place"));
    animator->SetTrigger("Place");  // nothing leaves Place on the trigger
    // Now at 0.4 s, one frame short of the exit time, with the second trigger still pending.
    Steps(3);
    EXPECT_TRUE(animator->IsInState("Place"));
    EXPECT_TRUE(animator->IsTriggerSet("Place"));
    Steps(1);  // exit time reached: back to Idle
    EXPECT_TRUE(animator->IsInState("Idle"));
    // The return to Idle and the next departure take separate frames, so Idle is visible for one
    // frame even though the trigger was already waiting.
    Steps(1);  // the waiting trigger fires now
    EXPECT_TRUE(animator->IsInState("Place"));
    EXPECT_FALSE(animator->IsTriggerSet("Place"));
}

// No frame passes between the two calls, so the transition never sees the trigger. Three frames
// then confirm that nothing was left queued.
TEST_F(AnimatorTest, ResetTriggerCancelsItBeforeItFires) {
    Animator* animator = MakeAnimator(RemoteController());
    animator->SetTrigger("Place");
    animator->ResetTrigger("Place");
    Steps(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// One condition together with the parameter change that satisfies it. The label also becomes part
// of the test name, so it must be unique and made of characters GoogleTest accepts there.
struct ConditionCase {
    const char* label;
    AnimatorCondition condition;
    std::function<void(Animator&)> makeTrue;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.label;
}

class AnimatorConditionTest : public AnimatorTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

// The declared starting values make all six conditions false: Count and Speed are 0, Alert is
// false and Calm is true. Calm exists because an IsFalse condition on Alert would hold from the
// first frame.
TEST_P(AnimatorConditionTest, TransitionWaitsForItsCondition) {
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("Count", 0)
        .AddFloat("Speed", 0.0f)
        .AddBool("Alert", false)
        .AddBool("Calm", true)
        .AddState("From")
        .AddState("To")
        .AddTransition("From", "To", {GetParam().condition});
    Animator* animator = MakeAnimator(c);
    // Two frames without a change show that the animator really waits, and does not merely lag a
    // frame behind.
    Steps(2);
    EXPECT_TRUE(animator->IsInState("From"));
    GetParam().makeTrue(*animator);
    Steps(1);
    EXPECT_TRUE(animator->IsInState("To"));
}

// The number conditions are met by values near their thresholds, such as 0.6 against 0.5, and
// negative counts cover both the not-equal and the less-than case.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"IntEquals", AnimatorCondition::IntEquals("Count", 3),
                                    [](Animator& a) { a.SetInteger("Count", 3); }},
                      ConditionCase{"IntNotEqual", AnimatorCondition::IntNotEqual("Count", 0),
                                    [](Animator& a) { a.SetInteger("Count", -1); }},
                      ConditionCase{"FloatGreater", AnimatorCondition::Greater("Speed", 0.5),
                                    [](Animator& a) { a.SetFloat("Speed", 0.6f); }},
                      ConditionCase{"IntLess", AnimatorCondition::Less("Count", 0),
                                    [](Animator& a) { a.SetInteger("Count", -2); }},
                      ConditionCase{"BoolTrue", AnimatorCondition::IsTrue("Alert"),
                                    [](Animator& a) { a.SetBool("Alert", true); }},
                      ConditionCase{"BoolFalse", AnimatorCondition::IsFalse("Calm"),
                                    [](Animator& a) { a.SetBool("Calm", false); }}),
    [](const auto& info) { return std::string(info.param.label); });

// Done is true from the start, so only the exit time holds the transition back. Reload lasts 1 s
// and the exit time is 0.5, so four frames reach 0.4 and stay, and the fifth reaches 0.5 and
// leaves.
TEST_F(AnimatorTest, ExitTimeAndConditionsMustBothHold) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Done")
        .AddState("Reload", 1.0, false)
        .AddState("Ready")
        .AddTransition("Reload", "Ready", {AnimatorCondition::IsTrue("Done")}, 0.5);
    Animator* animator = MakeAnimator(c);
    animator->SetBool("Done", true);
    Steps(4);
    EXPECT_TRUE(animator->IsInState("Reload"));
    Steps(1);
    EXPECT_TRUE(animator->IsInState("Ready"));
}

// At speed 2, two frames of 0.1 s advance the state by 0.4 s, and Idle, added without a length,
// counts as 1 s long. With the time scale at 0 the frames still run but add nothing.
TEST_F(AnimatorTest, SpeedScalesTheClockAndTimeScaleZeroFreezesIt) {
    Animator* animator = MakeAnimator(HostageController());
    animator->SetSpeed(2.0f);
    Steps(2);
    EXPECT_NEAR(animator->normalizedTime(), 0.4, 1e-9);
    engine.SetTimeScale(0.0);
    Steps(5);
    EXPECT_NEAR(animator->normalizedTime(), 0.4, 1e-9);
    // A negative speed is not played backwards: it is stored as 0 and a warning is logged.
    animator->SetSpeed(-1.0f);
    EXPECT_EQ(animator->speed(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is below 0"));
}

// Without a start time, Play on the current state changes nothing, while an explicit 0.0 restarts
// it. No frame runs between the calls and the checks, so the jump is immediate.
TEST_F(AnimatorTest, PlayJumpsToAStateAndWarnsAboutUnknownOnes) {
    Animator* animator = MakeAnimator(HostageController());
    Steps(3);
    animator->Play("Idle");  // already there: goes on
    EXPECT_NEAR(animator->stateTime(), 0.3, 1e-9);
    animator->Play("Idle", 0.0);  // restart asked for
    EXPECT_EQ(animator->stateTime(), 0.0);
    // The start time is a fraction of the state's length: 0.5 of Run's 0.8 s is 0.4 s.
    animator->Play("Run", 0.5);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_NEAR(animator->stateTime(), 0.4, 1e-9);
    animator->Play("Dance");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "State 'Dance' could not be found."));
    // An unknown name leaves the animator where it was instead of falling back to the default
    // state.
    EXPECT_TRUE(animator->IsInState("Run"));

    Animator* bare = MakeAnimator();
    bare->Play("Run");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no controller"));
}

// A faulty declaration is logged and skipped while the rest of the controller stays usable. Each
// call here breaks one rule, so each message can be tied to a single cause.
TEST_F(AnimatorTest, ControllerSetUpFaultsAreLoggedAndLeftOut) {
    AnimatorController c;
    c.AddInt("AnimState").AddInt("AnimState").AddTrigger("Place").AddState("Idle").AddState("Idle");
    // The trigger is declared, so the missing target state is the only reason to refuse this
    // transition.
    c.AddTransition("Idle", "Nowhere", {AnimatorCondition::Triggered("Place")});
    c.AddTransition("Idle", "Idle", {AnimatorCondition::Triggered("Missing")});
    c.AddTransition("Idle", "Idle", {AnimatorCondition::IsTrue("AnimState")});
    // With neither a condition nor an exit time, nothing would say when to take this transition,
    // so it is refused.
    c.AddTransition("Idle", "Idle", {});
    c.SetDefaultState("Nowhere");
    EXPECT_TRUE(c.transitions().empty());
    EXPECT_EQ(c.parameters().size(), 2u);  // AnimState once, Place
    EXPECT_EQ(c.states().size(), 1u);
    // The refused default leaves the earlier one in place, which is the first state added.
    EXPECT_EQ(c.defaultState(), "Idle");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "animator parameter 'AnimState' declared twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "animator state 'Idle' declared twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transition Idle -> Nowhere names a state"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parameter 'Missing' is not declared"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parameter 'AnimState' is of type int and cannot"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "neither conditions nor an exit time"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "default state 'Nowhere' is not a state"));
}

}  // namespace
}  // namespace fo::test
