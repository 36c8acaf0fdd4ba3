// Commands that play the mission objects through the kit's own actions: the use action
// (take a pickup), and the remote detonator's two rounds (plant a bomb, detonate it), pressed
// through the detonator's on-screen relay as a player's thumb would. An expectation reads the
// open tasks of the kill counter.

#include "automation/Driver.h"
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

}  // namespace

void RegisterMissionCommands(Driver& d) {
    d.AddCommand("use", {"use", 0, 0, Use});
    d.AddCommand("plant", {"plant", 0, 0, Plant});
    d.AddCommand("detonate", {"detonate", 0, 0, Detonate});
    d.AddExpectation("radar", {"radar PATH shown|hidden", 2, 2, ExpectRadar,
                               EachWord({{}, OneOf("STATE", {"shown", "hidden"})})});
    d.AddExpectation("tasks-left",
                     {"tasks-left N", 1, 1, ExpectTasksLeft, EachWord({WholeNumber("N", 0, 2)})});
}

}  // namespace fo::automation
