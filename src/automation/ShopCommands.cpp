// Commands about the shop: the weapon in the player's hand, the rewards the short-of-funds
// panel has paid, and a wheel turn that lands on a chosen sector.

#include "automation/Driver.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "shop/FortuneWheel.h"
#include "shop/ShortOfFundsPanel.h"

#include <string>

namespace fo::automation {
namespace {

Outcome ExpectWeaponInHand(Driver& d, const Args& a) {
    kit::Player* player = d.engine().FindObjectOfType<kit::Player>();
    // A missing player and a player without an inventory both end up as null here, so one test and
    // one message serve both.
    kit::WeaponInventory* inventory = player ? player->inventory() : nullptr;
    if (!inventory) {
        return Outcome::Fail("no player with weapons in this scene");
    }
    const kit::Weapon* weapon = inventory->current();
    // An empty hand is given the name `nothing`, so `expect weapon-in-hand nothing` passes when no
    // weapon is current.
    const std::string name = weapon ? weapon->weaponName : "nothing";
    if (name == a[0]) {
        return Outcome::Ok();
    }
    return Outcome::Fail("the player holds " + name);
}

Outcome ExpectRewardsPaid(Driver& d, const Args& a) {
    const ShortOfFundsPanel* panel = d.engine().FindObjectOfType<ShortOfFundsPanel>(true);
    if (!panel) {
        return Outcome::Fail("no short-of-funds panel in this scene");
    }
    // More rewards than N fail just as fewer do, and the failure gives the actual count.
    if (panel->grantsPaid() == IntOf(a[0])) {
        return Outcome::Ok();
    }
    return Outcome::Fail(std::to_string(panel->grantsPaid()) + " rewards paid");
}

Outcome WheelTurnTo(Driver& d, const Args& a) {
    FortuneWheel* wheel = d.engine().FindObjectOfType<FortuneWheel>(true);
    if (!wheel) {
        return Outcome::Fail("no fortune wheel in this scene");
    }
    // Both refusals come before the wheel is touched, so a failed line starts no turn. If the
    // wheel is turning and no spins are held, the message is about the turning.
    if (wheel->isStarted || wheel->totalTurns < 1) {
        return Outcome::Fail(wheel->isStarted ? "the wheel is turning" : "no spins held");
    }
    const int sector = IntOf(a[0]);
    for (std::size_t i = 0; i < FortuneWheel::kSectorAngles.size(); ++i) {
        // The table is searched for the angle and its index is passed on, so nothing here depends
        // on the order of kSectorAngles. The angle itself must not be passed, as TurnWheelToSector
        // is given an index.
        if (static_cast<int>(FortuneWheel::kSectorAngles[i]) == sector) {
            wheel->TurnWheelToSector(static_cast<int>(i));
            return Outcome::Ok();
        }
    }
    return Outcome::Fail("no sector at " + a[0]);
}

std::optional<std::string> CheckSector(const std::string& word) {
    int angle = 0;
    // 90 passes, 45 fails on the remainder, and 390 fails on the range. The lower bound matters
    // because 0 is also a multiple of 30.
    if (!ParseInt(word, &angle) || angle < 30 || angle > 360 || angle % 30 != 0) {
        return "ANGLE is a sector angle: 30, 60, ... 360, not " + word;
    }
    return std::nullopt;
}

}  // namespace

void RegisterShopCommands(Driver& d) {
    d.AddExpectation("weapon-in-hand", {"weapon-in-hand NAME", 1, 1, ExpectWeaponInHand});
    d.AddExpectation("rewards-paid", {"rewards-paid N", 1, 1, ExpectRewardsPaid,
                                      EachWord({WholeNumber("N", 0, 1000000)})});
    // WheelTurnTo reads its word without testing that it is a number, so it relies on CheckSector
    // having accepted the line.
    d.AddCommand("wheel-turn-to",
                 {"wheel-turn-to ANGLE", 1, 1, WheelTurnTo, EachWord({CheckSector})});
}

}  // namespace fo::automation
