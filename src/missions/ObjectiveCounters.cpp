/*
 * Judges one task by comparing the counter of its kind with the matching target, and puts the
 * counters back to zero. checktask writes only taskDone, through Reached for the kinds that count
 * up to a whole-number target. ResetAllvariabel leaves taskDone as it is, so the old result stands
 * until the next checktask.
 */
#include "missions/ObjectiveCounters.h"

namespace {

// A counter of 0 never achieves an objective, even against a target of 0.
bool Reached(int counter, int target) {
    // For a target of 3, a counter of 2 fails and 3 passes; for a target of 0, the counter must be
    // at least 1.
    return counter != 0 && counter >= target;
}

}  // namespace

void ObjectiveCounters::checktask() {
    // There is no default case, so a compiler can warn when a new kind is not handled here.
    switch (task) {
        case ObjectiveKind::Enemykill:
            taskDone = Reached(Enemykilled_Player, targetEnemykilled);
            return;
        case ObjectiveKind::HeadShot:
            taskDone = Reached(headshotCount_Player, targetheadShotFire);
            return;
        case ObjectiveKind::PlayerHealth:
            // Compared directly because health is a float and Reached takes whole numbers. Zero
            // fails, even with GivenhealthMax at 0.
            taskDone = UsedHealth_Player != 0.0f && UsedHealth_Player >= GivenhealthMax;
            return;
        // With GivenBulletsMax at 30, 30 bullets pass and 31 fail; firing none fails as well.
        case ObjectiveKind::UsedBullet:
            // A limit, not a target: the bullets fired must stay at or below it.
            taskDone = UsedBullets_Player != 0 &&
                       GivenBulletsMax >= static_cast<float>(UsedBullets_Player);
            return;
        case ObjectiveKind::GernadeKill:
            taskDone = Reached(grenadkillCount_Player, TargetgernadeKill);
            return;
        case ObjectiveKind::BarrelKill:
            taskDone = Reached(BarrelKill_Player, TargetBarrelKill);
            return;
        case ObjectiveKind::DroneKill:
            taskDone = Reached(DroneKill_Player, TargetDroneKill);
            return;
        case ObjectiveKind::HelliKill:
            taskDone = Reached(HelliKill_Player, TargetHelliKill);
            return;
        case ObjectiveKind::PickGernade:
            taskDone = Reached(PickGernade_Player, targetedpickGernade);
            return;
        case ObjectiveKind::PickHealth:
            taskDone = Reached(PickHealth_Player, targetPickHealth);
            return;
        case ObjectiveKind::Pickweapon:
            // Pickweapon here is the counter; the enumerator of the same name needs its
            // ObjectiveKind prefix, so the two do not clash.
            taskDone = Reached(Pickweapon, Pickweaponindex);
            return;
        case ObjectiveKind::PickSecretdocs:
            taskDone = Reached(PickSecretDox, PickSecretDoxindex);
            return;
        case ObjectiveKind::HostageRescue:
            taskDone = Reached(Hostagerescue, HostagerescueIndex);
            return;
        case ObjectiveKind::DestroyTank:
            taskDone = Reached(DestroyTank_player, DestroyTank_targtet);
            return;
        case ObjectiveKind::EscapeOnHeli:
            taskDone = Reached(EscapeHeli_Player, EscapeHeliIndex);
            return;
    }
    // A value outside the list (bad content) keeps the last result.
}

void ObjectiveCounters::ResetAllvariabel() {
    Enemykilled_Player = 0;
    headshotCount_Player = 0;
    UsedHealth_Player = 0.0f;
    UsedBullets_Player = 0;
    grenadkillCount_Player = 0;
    BarrelKill_Player = 0;
    DroneKill_Player = 0;
    HelliKill_Player = 0;
    PickGernade_Player = 0;
    PickHealth_Player = 0;
    Pickweapon = 0;
    PickSecretDox = 0;
    Hostagerescue = 0;
    DestroyTank_player = 0;
    EscapeHeli_Player = 0;
    // The one target cleared along with the counters; at 0, a single escape is enough.
    EscapeHeliIndex = 0;
}
