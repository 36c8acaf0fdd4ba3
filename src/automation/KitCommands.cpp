// Commands that play the shooter: place and aim the player, fire, hurt, kill, and set the
// touch-input rig's axes and buttons.

#include "automation/Driver.h"
#include "platform/fpskit/Damage.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/touchinput/TouchInput.h"

#include <fmt/format.h>

namespace fo::automation {
namespace {

// Returns null with the reason in `why`; on success `why` is left untouched, so callers may return
// it only after a null.
kit::Player* ThePlayer(Driver& d, Outcome* why) {
    kit::Player* player = d.engine().FindObjectOfType<kit::Player>();
    if (!player) {
        *why = Outcome::Fail("no player in the scene");
    }
    return player;
}

GameObject* Target(Driver& d, const std::string& path, Outcome* why) {
    GameObject* object = d.engine().Find(path);
    if (!object) {
        *why = Outcome::Fail("no object at " + path);
    }
    return object;
}

// The words are parsed without a test here because the checker given at registration has already
// accepted all three as numbers.
Outcome PlayerPos(Driver& d, const Args& a) {
    const double x = NumberOf(a[0]);
    const double y = NumberOf(a[1]);
    const double z = NumberOf(a[2]);
    Outcome why;
    kit::Player* player = ThePlayer(d, &why);
    if (!player) {
        return why;
    }
    player->Teleport({x, y, z});
    // Trigger entries happen in the next physics step.
    d.engine().AdvanceFrames(2, d.frameStep());
    return Outcome::Ok();
}

Outcome PlayerTo(Driver& d, const Args& a) {
    Outcome why;
    kit::Player* player = ThePlayer(d, &why);
    // The path is looked up only once a player is found, so `why` holds the first thing that was
    // missing and one null test covers both cases.
    GameObject* target = player ? Target(d, a[0], &why) : nullptr;
    if (!target) {
        return why;
    }
    player->Teleport(target->transform().Position());
    // Two frames for the same reason as in PlayerPos: triggers at the new place need a physics
    // step to notice the player.
    d.engine().AdvanceFrames(2, d.frameStep());
    return Outcome::Ok();
}

Outcome AimAt(Driver& d, const Args& a) {
    Outcome why;
    kit::Player* player = ThePlayer(d, &why);
    GameObject* target = player ? Target(d, a[0], &why) : nullptr;
    if (!target) {
        return why;
    }
    // Aims once at where the target's origin is now and runs no frame; nothing here follows a
    // target that moves later.
    player->AimAt(target->transform().Position());
    return Outcome::Ok();
}

// The trigger is held while time runs, so the time must fit the engine's frame counter.
std::optional<std::string> CheckFireTime(Driver& d, const Args& a) {
    // The word must be proven a number above zero before NumberOf reads it for the play-time check
    // below, so `fire 0` is refused here.
    if (auto why = NumberAbove("SECONDS", 0)(a[0])) {
        return why;
    }
    return Driver::CheckPlayTime("SECONDS", NumberOf(a[0]), d.frameStep());
}

Outcome Fire(Driver& d, const Args& a) {
    const double seconds = NumberOf(a[0]);
    Outcome why;
    kit::Player* player = ThePlayer(d, &why);
    if (!player) {
        return why;
    }
    kit::WeaponInventory* inventory = player->inventory();
    if (!inventory) {
        return Outcome::Fail("the player carries no weapons");
    }
    // The trigger time is set before the clock runs, and both get the same length: `fire 0.5` asks
    // for half a second of fire and then plays half a second. In the other order the command would
    // return before the shots had been played.
    inventory->FireFor(seconds);
    d.engine().Advance(seconds, d.frameStep());
    return Outcome::Ok();
}

Outcome DamagePlayer(Driver& d, const Args& a) {
    const double amount = NumberOf(a[0]);
    Outcome why;
    kit::Player* player = ThePlayer(d, &why);
    if (!player) {
        return why;
    }
    // Without a path the hit is a bare amount with no origin or attacker. Neither form advances a
    // frame.
    if (a.size() < 2) {
        player->ApplyDamage(static_cast<float>(amount));
        return Outcome::Ok();
    }
    // A shot from the object at PATH: the hit carries where it came from, as a soldier's does.
    Outcome missing;
    // Looked up before any damage is dealt, so a wrong path fails the command and leaves the
    // player's hit points as they were.
    GameObject* shooter = Target(d, a[1], &missing);
    if (!shooter) {
        return missing;
    }
    kit::DamageInfo damage;
    damage.amount = static_cast<float>(amount);
    damage.kind = kit::DamageKind::Bullet;
    damage.point = player->transform().Position();
    damage.origin = shooter->transform().Position();
    damage.attacker = shooter;
    damage.sourceName = shooter->name();
    player->ApplyDamage(damage);
    return Outcome::Ok();
}

// Lethal damage through the target's own damage handler, as a shot of the player's would.
Outcome Kill(Driver& d, const Args& a) {
    Outcome why;
    GameObject* target = Target(d, a[0], &why);
    if (!target) {
        return why;
    }
    kit::Damageable* handler = target->GetComponent<kit::Damageable>();
    // The path may name a part below the object that takes the damage, so the search climbs the
    // parents and stops at the nearest handler. With a handler on both the parent and the
    // grandparent, the parent's gets the hit.
    for (GameObject* o = target->parent(); !handler && o; o = o->parent()) {
        handler = o->GetComponent<kit::Damageable>();
    }
    if (!handler) {
        return Outcome::Fail(a[0] + " takes no damage");
    }
    kit::DamageInfo damage;
    // Far more than ordinary hit points, yet it is still sent as a normal hit, so the handler's
    // own death logic runs instead of the object being removed directly.
    damage.amount = 1.0e9f;
    damage.point = target->transform().Position();
    damage.fromPlayer = true;
    // A scene without a player does not stop the kill; the damage then has no attacker but still
    // counts as the player's.
    if (kit::Player* player = d.engine().FindObjectOfType<kit::Player>()) {
        damage.attacker = &player->gameObject();
    }
    handler->ApplyDamage(damage);
    return Outcome::Ok();
}

// The rig's axis and button names are part of the build, like its scenes: a name it does not
// have is a wrong word, whatever the game is doing.
std::optional<std::string> CheckInputWords(Driver& d, const Args& a) {
    if (auto why = Number("VALUE")(a[1])) {
        return why;
    }
    // With no rig running the name cannot be judged, so the word passes here and Input reports the
    // absent rig as a failed command instead.
    touch::TouchInput* input = touch::TouchInput::Find(d.engine());
    if (input && !input->HasAxis(a[0]) && !input->HasButton(a[0])) {
        return "no axis or button named \"" + a[0] + "\"";
    }
    return std::nullopt;
}

Outcome Input(Driver& d, const Args& a) {
    const double value = NumberOf(a[1]);
    touch::TouchInput* input = touch::TouchInput::Find(d.engine());
    if (!input) {
        return Outcome::Fail("no touch-input rig is running");
    }
    // Axes are tried first, so a name that is both sets the axis. A button takes any nonzero value
    // as pressed: 0.2 presses it and 0 lets it go. The command neither runs a frame nor resets the
    // value afterwards.
    if (input->HasAxis(a[0])) {
        input->SetAxis(a[0], static_cast<float>(value));
    } else if (input->HasButton(a[0])) {
        input->SetButton(a[0], value != 0);
    } else {
        return Outcome::Fail("the touch-input rig has no axis or button named \"" + a[0] + "\"");
    }
    return Outcome::Ok();
}

// The player-hp check accepts exactly these words, so an operator added here also needs a branch
// in Compare, or it would quietly compare as false.
const std::vector<std::string> kComparisons = {"==", "=", "!=", "<", "<=", ">", ">="};

// Equality allows for float error of under a thousandth, and <= and >= are widened by the same
// amount, while < and > stay strict. With 99.9995 against 100, ==, <= and >= hold, and so does <.
bool Compare(const std::string& op, double have, double want) {
    if (op == "==" || op == "=")
        return std::abs(have - want) < 1e-3;
    if (op == "!=")
        return std::abs(have - want) >= 1e-3;
    if (op == "<")
        return have < want;
    if (op == "<=")
        return have <= want + 1e-3;
    if (op == ">")
        return have > want;
    if (op == ">=")
        return have >= want - 1e-3;
    return false;
}

Outcome ExpectPlayerHp(Driver& d, const Args& a) {
    Outcome why;
    kit::Player* player = ThePlayer(d, &why);
    if (!player) {
        return why;
    }
    if (Compare(a[0], player->hitPoints, NumberOf(a[1]))) {
        return Outcome::Ok();
    }
    return Outcome::Fail(fmt::format("the player has {} hit points", player->hitPoints));
}

}  // namespace

// Each entry gives the usage text, the fewest and most words, the handler and, where the words can
// be judged beforehand, a checker. Handlers index their words relying on those counts. Paths have
// no checker: whether an object exists is known only when the command runs.
void RegisterKitCommands(Driver& d) {
    d.AddCommand("player-pos", {"player-pos X Y Z", 3, 3, PlayerPos,
                                EachWord({Number("X"), Number("Y"), Number("Z")})});
    d.AddCommand("player-to", {"player-to PATH", 1, 1, PlayerTo});
    d.AddCommand("aim-at", {"aim-at PATH", 1, 1, AimAt});
    d.AddCommand("fire", {"fire SECONDS", 1, 1, Fire, CheckFireTime});
    d.AddCommand("damage-player", {"damage-player N [FROM_PATH]", 1, 2, DamagePlayer,
                                   EachWord({NumberAtLeast("N", 0), {}})});
    d.AddCommand("kill", {"kill PATH", 1, 1, Kill});
    d.AddCommand("input", {"input AXIS|BUTTON VALUE", 2, 2, Input, CheckInputWords});
    d.AddExpectation("player-hp", {"player-hp OP N", 2, 2, ExpectPlayerHp,
                                   EachWord({OneOf("OP", kComparisons), Number("N")})});
}

}  // namespace fo::automation
