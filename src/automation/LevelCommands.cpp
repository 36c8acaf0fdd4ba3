// Commands about a level run: start a level, and read the kill counter, the countdown, the
// stars and the objectives.

#include "automation/Driver.h"
#include "flow/LevelEndSequence.h"
#include "missions/KillCounter.h"
#include "missions/MissionCountdown.h"
#include "missions/ObjectiveBriefing.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

#include <limits>

namespace fo::automation {
namespace {

// Build index of the gameplay scene.
constexpr int kGameplayScene = 2;

// Starts a level by storing its number and then loading the gameplay scene, whatever scene is
// current.
Outcome Level(Driver& d, const Args& a) {
    KeyValueStore* store = d.engine().services().Get<KeyValueStore>();
    if (!store) {
        return Outcome::Fail("no store is running");
    }
    // Written before the load so the number is already in place when the scene starts. If the load
    // fails, the new number stays in the store.
    store->SetInt("LevelNumber", IntOf(a[0]));
    if (!d.engine().LoadScene(kGameplayScene)) {
        return Outcome::Fail("no gameplay scene in this build");
    }
    d.engine().AdvanceFrames(1, d.frameStep());
    return Outcome::Ok();
}

// What the player reads: the counter's label, not the counts behind it.
Outcome ExpectCounter(Driver& d, const Args& a) {
    KillCounter* counter = d.engine().FindObjectOfType<KillCounter>();
    if (!counter) {
        return Outcome::Fail("no kill counter in the scene");
    }
    const Text* label = counter->counterLabel.Get();
    if (!label) {
        return Outcome::Fail("the kill counter has no label");
    }
    if (label->text() == a[0]) {
        return Outcome::Ok();
    }
    return Outcome::Fail("the counter shows \"" + label->text() + "\"");
}

// Compares the countdown's text character by character, so "0:59" does not match "00:59", and the
// script must run the clock to the right second first.
Outcome ExpectTimer(Driver& d, const Args& a) {
    MissionCountdown* timer = d.engine().FindObjectOfType<MissionCountdown>();
    if (!timer) {
        return Outcome::Fail("no countdown in the scene");
    }
    if (timer->TimerText() == a[0]) {
        return Outcome::Ok();
    }
    return Outcome::Fail("the countdown shows \"" + timer->TimerText() + "\"");
}

Outcome ExpectStars(Driver& d, const Args& a) {
    const int want = IntOf(a[0]);
    LevelEndSequence* ui = d.engine().FindObjectOfType<LevelEndSequence>();
    if (!ui) {
        return Outcome::Fail("no level-end sequence in the scene");
    }
    // An exact match on what the sequence shows at this moment, so a script has to let enough time
    // pass before expecting the final number, or use wait-until.
    if (ui->shownStars() == want) {
        return Outcome::Ok();
    }
    return Outcome::Fail(std::to_string(ui->shownStars()) + " stars");
}

Outcome ExpectObjective(Driver& d, const Args& a) {
    const int n = IntOf(a[0]);
    ObjectiveBriefing* typer = d.engine().FindObjectOfType<ObjectiveBriefing>(true);
    if (!typer) {
        return Outcome::Fail("no briefing in the scene");
    }
    // An empty result means the level has no such objective, which fails whether "done" or "open"
    // was asked for.
    std::optional<bool> done = typer->EvaluateObjective(n);
    if (!done) {
        return Outcome::Fail("the level has no objective " + a[0]);
    }
    // Both sides are booleans: an unfinished objective with "open" gives false == false and
    // passes, while a finished one gives true == false and fails. Any word but "done" would count
    // as open, which is why the registered check allows only the two.
    if (*done == (a[1] == "done")) {
        return Outcome::Ok();
    }
    return Outcome::Fail("objective " + a[0] + (*done ? " is done" : " is open"));
}

}  // namespace

void RegisterLevelCommands(Driver& d) {
    // The int limits keep the checked number within what IntOf can return, so a larger one is a
    // malformed line and not a wrong level.
    const int kMostInt = std::numeric_limits<int>::max();
    const int kLeastInt = std::numeric_limits<int>::min();
    d.AddCommand("level",
                 {"level L", 1, 1, Level, EachWord({WholeNumber("L", kLeastInt, kMostInt)})});
    // The label holds spaces, so a script quotes it to make it the single word allowed here. Any
    // text is accepted, and a wrong one simply fails to match.
    d.AddExpectation("counter", {"counter \"3 / 7\"", 1, 1, ExpectCounter});
    d.AddExpectation("timer", {"timer \"0:59\"", 1, 1, ExpectTimer});
    // The range makes "stars 4" a malformed line, while "stars 2" with three shown is a failed
    // expectation.
    d.AddExpectation("stars", {"stars N", 1, 1, ExpectStars, EachWord({WholeNumber("N", 0, 3)})});
    d.AddExpectation(
        "objective",
        {"objective N done|open", 2, 2, ExpectObjective,
         EachWord({WholeNumber("N", kLeastInt, kMostInt), OneOf("objective", {"done", "open"})})});
}

}  // namespace fo::automation
