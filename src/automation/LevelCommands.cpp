// Commands about a level run: start a level, and read the kill counter, the countdown, the
// stars and the objectives.

#include "automation/Driver.h"
#include "flow/LevelEndSequence.h"
#include "missions/KillCounter.h"
#include "missions/MissionCountdown.h"
#include "missions/ObjectiveBriefing.h"
#include "platform/store/KeyValueStore.h"

namespace fo::automation {
namespace {

// Build index of the gameplay scene.
constexpr int kGameplayScene = 2;

Outcome Level(Driver& d, const Args& a) {
    int level = 0;
    if (!ParseInt(a[0], &level)) {
        return Outcome::Bad("level takes a level number");
    }
    KeyValueStore* store = d.engine().services().Get<KeyValueStore>();
    if (!store) {
        return Outcome::Bad("no store is running");
    }
    store->SetInt("LevelNumber", level);
    if (!d.engine().LoadScene(kGameplayScene)) {
        return Outcome::Bad("no gameplay scene in this build");
    }
    d.engine().AdvanceFrames(1, d.frameStep());
    return Outcome::Ok();
}

Outcome ExpectCounter(Driver& d, const Args& a) {
    KillCounter* counter = d.engine().FindObjectOfType<KillCounter>();
    if (!counter) {
        return Outcome::Fail("no kill counter in the scene");
    }
    if (counter->CounterText() == a[0]) {
        return Outcome::Ok();
    }
    return Outcome::Fail("the counter shows \"" + counter->CounterText() + "\"");
}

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
    int want = 0;
    if (!ParseInt(a[0], &want)) {
        return Outcome::Bad("stars takes N");
    }
    LevelEndSequence* ui = d.engine().FindObjectOfType<LevelEndSequence>();
    if (!ui) {
        return Outcome::Fail("no level-end sequence in the scene");
    }
    if (ui->shownStars() == want) {
        return Outcome::Ok();
    }
    return Outcome::Fail(std::to_string(ui->shownStars()) + " stars");
}

Outcome ExpectObjective(Driver& d, const Args& a) {
    int n = 0;
    if (!ParseInt(a[0], &n) || (a[1] != "done" && a[1] != "open")) {
        return Outcome::Bad("objective takes N done|open");
    }
    ObjectiveBriefing* typer = d.engine().FindObjectOfType<ObjectiveBriefing>(true);
    if (!typer) {
        return Outcome::Fail("no briefing in the scene");
    }
    std::optional<bool> done = typer->EvaluateObjective(n);
    if (!done) {
        return Outcome::Fail("the level has no objective " + a[0]);
    }
    if (*done == (a[1] == "done")) {
        return Outcome::Ok();
    }
    return Outcome::Fail("objective " + a[0] + (*done ? " is done" : " is open"));
}

}  // namespace

void RegisterLevelCommands(Driver& d) {
    d.AddCommand("level", {"level L", 1, 1, Level});
    d.AddExpectation("counter", {"counter \"3 / 7\"", 1, 1, ExpectCounter});
    d.AddExpectation("timer", {"timer \"0:59\"", 1, 1, ExpectTimer});
    d.AddExpectation("stars", {"stars N", 1, 1, ExpectStars});
    d.AddExpectation("objective", {"objective N done|open", 2, 2, ExpectObjective});
}

}  // namespace fo::automation
