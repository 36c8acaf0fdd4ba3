// Commands that play the mission objects through the kit's own actions: the use action
// (take a pickup), and the remote detonator's two rounds (plant a bomb, detonate it), pressed
// through the detonator's on-screen relay as a player's thumb would. An expectation reads the
// open tasks of the kill counter.

#include "automation/Driver.h"
#include "flow/PlayFeedbackHud.h"
#include "missions/KillCounter.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/RemoteDetonator.h"
#include "platform/fpskit/weapons/RemoteWeaponInput.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/packages/MinimapMarker.h"

#include <fmt/format.h>

namespace fo::automation {
namespace {

// How long the relay is held at most for one round of the detonator.
constexpr int kMostPressFrames = 180;

kit::Player* ThePlayer(Driver& d, Outcome* why) {
    kit::Player* player = d.engine().FindObjectOfType<kit::Player>();
    if (!player) {
        *why = Outcome::Fail("no player in the scene");
    }
    return player;
}

Outcome Use(Driver& d, const Args&) {
    Outcome why;
    kit::Player* player = ThePlayer(d, &why);
    if (!player) {
        return why;
    }
    if (!player->UseNearest()) {
        return Outcome::Fail("nothing usable within reach of the player");
    }
    d.engine().AdvanceFrames(1, d.frameStep());
    return Outcome::Ok();
}

kit::RemoteDetonator* Detonator(Driver& d, Outcome* why) {
    kit::Player* player = ThePlayer(d, why);
    kit::WeaponInventory* inventory = player ? player->inventory() : nullptr;
    auto* detonator =
        inventory ? dynamic_cast<kit::RemoteDetonator*>(inventory->current()) : nullptr;
    if (player && !detonator) {
        *why = Outcome::Fail("the weapon in hand is not the remote detonator");
    }
    return detonator;
}

// Holds the relay's fire until `done` holds, then lets go.
template <typename Done>
bool PressRelayUntil(Driver& d, Done done) {
    auto* relay = d.engine().FindObjectOfType<kit::RemoteWeaponInput>();
    if (!relay) {
        return false;
    }
    relay->isFirePressed = true;
    for (int frame = 0; frame < kMostPressFrames && !done(); ++frame) {
        d.engine().AdvanceFrames(1, d.frameStep());
    }
    relay->isFirePressed = false;
    d.engine().AdvanceFrames(1, d.frameStep());
    return done();
}

Outcome Plant(Driver& d, const Args&) {
    Outcome why;
    kit::RemoteDetonator* detonator = Detonator(d, &why);
    if (!detonator) {
        return why;
    }
    if (detonator->plantedBomb()) {
        return Outcome::Fail("a bomb is planted already; detonate it first");
    }
    Ref<kit::RemoteDetonator> held(detonator);
    if (!PressRelayUntil(d, [&] {
            kit::RemoteDetonator* live = held.Get();
            return live && live->plantedBomb() != nullptr;
        })) {
        return Outcome::Fail("the detonator planted no bomb");
    }
    return Outcome::Ok();
}

Outcome Detonate(Driver& d, const Args&) {
    Outcome why;
    kit::RemoteDetonator* detonator = Detonator(d, &why);
    if (!detonator) {
        return why;
    }
    if (!detonator->plantedBomb()) {
        return Outcome::Fail("no bomb is planted");
    }
    Ref<kit::RemoteDetonator> held(detonator);
    if (!PressRelayUntil(d, [&] {
            kit::RemoteDetonator* live = held.Get();
            return !live || live->plantedBomb() == nullptr;
        })) {
        return Outcome::Fail("the detonator did not fire");
    }
    return Outcome::Ok();
}

Outcome ExpectTasksLeft(Driver& d, const Args& a) {
    auto* counter = d.engine().FindObjectOfType<KillCounter>();
    if (!counter) {
        return Outcome::Fail("no kill counter in the scene");
    }
    if (counter->tasksLeft == IntOf(a[0])) {
        return Outcome::Ok();
    }
    return Outcome::Fail(fmt::format("{} tasks left", counter->tasksLeft));
}

// Whether the radar draws the marker of the object at PATH (or of one below it).
Outcome ExpectRadar(Driver& d, const Args& a) {
    GameObject* object = d.engine().Find(a[0]);
    auto* marker = object ? object->GetComponentInChildren<packages::MinimapMarker>(true) : nullptr;
    if (!marker) {
        return Outcome::Fail("no radar marker at " + a[0]);
    }
    auto* radar = d.engine().FindObjectOfType<packages::Minimap>();
    if (!radar) {
        return Outcome::Fail("no radar in the scene");
    }
    bool drawn = false;
    for (const packages::MinimapMark& mark : radar->Marks()) {
        drawn = drawn || mark.marker == marker;
    }
    const bool wanted = a[1] == "shown";
    if (drawn == wanted) {
        return Outcome::Ok();
    }
    return Outcome::Fail(drawn ? "the radar shows it" : "the radar does not show it");
}

// The fight feedback on screen: `health N` (the bar's number), `flash on|off` (the red
// edge), `low-health on|off` (the warning), `direction none|ahead|right|behind|left` (where the
// last hit came from, as the ring round the crosshair shows it), `enemy-marks N` (last enemies on
// the radar), `hit-mark none|hit|kill|headshot`, `radar-draws PATH` (the screen's radar drew the
// marker of the object at PATH in the last frame).
Outcome ExpectFeedback(Driver& d, const Args& a) {
    const auto* hud = d.engine().FindObjectOfType<PlayFeedbackHud>();
    if (!hud) {
        return Outcome::Fail("no play feedback HUD in the scene");
    }
    const HudFeedback& f = hud->feedback();
    std::string got;
    if (a[0] == "radar-draws") {
        GameObject* object = d.engine().Find(a[1]);
        auto* marker =
            object ? object->GetComponentInChildren<packages::MinimapMarker>(true) : nullptr;
        if (!marker) {
            return Outcome::Fail("no radar marker at " + a[1]);
        }
        for (const RadarMark& mark : hud->radarPicture().marks) {
            if (mark.marker == marker) {
                return Outcome::Ok();
            }
        }
        return Outcome::Fail("the screen's radar does not draw it");
    }
    if (a[0] == "direction") {
        got = "none";
        const auto* player = d.engine().FindObjectOfType<kit::Player>();
        if (const auto bearing =
                player ? f.DamageBearing(player->transform().Position(), player->AimDirection())
                       : std::nullopt) {
            const float b = *bearing;
            got = std::abs(b) <= 45.0f    ? "ahead"
                  : std::abs(b) >= 135.0f ? "behind"
                  : b > 0.0f              ? "right"
                                          : "left";
        }
    } else if (a[0] == "health") {
        got = std::to_string(f.healthNumber());
    } else if (a[0] == "flash") {
        got = f.flashStrength() > 0.0f ? "on" : "off";
    } else if (a[0] == "low-health") {
        got = f.lowHealth() ? "on" : "off";
    } else if (a[0] == "enemy-marks") {
        int marks = 0;
        for (const RadarMark& mark : hud->radarPicture().marks) {
            marks += mark.marker == nullptr;
        }
        got = std::to_string(marks);
    } else {
        const char* names[] = {"none", "hit", "kill", "headshot"};
        got = names[static_cast<int>(f.hitMark())];
    }
    if (got == a[1]) {
        return Outcome::Ok();
    }
    return Outcome::Fail(fmt::format("{} is {}", a[0], got));
}

}  // namespace

void RegisterMissionCommands(Driver& d) {
    d.AddExpectation(
        "feedback",
        {"feedback health|flash|low-health|direction|enemy-marks|hit-mark|radar-draws VALUE", 2, 2,
         ExpectFeedback,
         EachWord({OneOf("WHAT", {"health", "flash", "low-health", "enemy-marks", "hit-mark",
                                  "radar-draws", "direction"}),
                   {}})});
    d.AddCommand("use", {"use", 0, 0, Use});
    d.AddCommand("plant", {"plant", 0, 0, Plant});
    d.AddCommand("detonate", {"detonate", 0, 0, Detonate});
    d.AddExpectation("radar", {"radar PATH shown|hidden", 2, 2, ExpectRadar,
                               EachWord({{}, OneOf("STATE", {"shown", "hidden"})})});
    d.AddExpectation("tasks-left",
                     {"tasks-left N", 1, 1, ExpectTasksLeft, EachWord({WholeNumber("N", 0, 2)})});
}

}  // namespace fo::automation
