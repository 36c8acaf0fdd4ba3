/*
 * Decides whether the objective chosen by task has been met, by comparing that objective's tally
 * with its target or limit. checktask changes taskDone alone, so it can be called again and again
 * as the tallies grow. ResetAllvariabel zeroes the tallies but leaves taskDone as it was until the
 * next checktask, which then gives false for each listed task because a zero tally achieves
 * nothing.
 */
#include "missions/ObjectiveTasks.h"

namespace {

// A counter of 0 never achieves an objective, even against a target of 0.
bool Reached(int counter, int target) {
    // With a target of 3, a counter of 2 gives false, while 3 and 4 give true.
    return counter != 0 && counter >= target;
}

}  // namespace

void ObjectiveTasks::checktask() {
    switch (task) {
        case TasksNames::Enemykill:
            taskDone = Reached(Enemykilled_Player, targetEnemykilled);
            return;
        case TasksNames::HeadShot:
            taskDone = Reached(headshotCount_Player, targetheadShotFire);
            return;
        case TasksNames::PlayerHealth:
            taskDone = UsedHealth_Player != 0.0f && UsedHealth_Player >= GivenhealthMax;
            return;
        // With GivenBulletsMax at 30, 0 shots give false, 1 to 30 give true and 31 gives false
        // again, so this result can be lost as the count climbs.
        case TasksNames::UsedBullet:
            // A limit, not a target: the bullets fired must stay at or below it.
            taskDone = UsedBullets_Player != 0 &&
                       GivenBulletsMax >= static_cast<float>(UsedBullets_Player);
            return;
        case TasksNames::GernadeKill:
            taskDone = Reached(grenadkillCount_Player, TargetgernadeKill);
            return;
        case TasksNames::BarrelKill:
            taskDone = Reached(BarrelKill_Player, TargetBarrelKill);
            return;
        case TasksNames::DroneKill:
            taskDone = Reached(DroneKill_Player, TargetDroneKill);
            return;
        case TasksNames::HelliKill:
            taskDone = Reached(HelliKill_Player, TargetHelliKill);
            return;
        case TasksNames::PickGernade:
            taskDone = Reached(PickGernade_Player, targetedpickGernade);
            return;
        case TasksNames::PickHealth:
            taskDone = Reached(PickHealth_Player, targetPickHealth);
            return;
        case TasksNames::Pickweapon:
            taskDone = Reached(Pickweapon, Pickweaponindex);
            return;
        case TasksNames::PickSecretdocs:
            taskDone = Reached(PickSecretDox, PickSecretDoxindex);
            return;
        case TasksNames::HostageRescue:
            taskDone = Reached(Hostagerescue, HostagerescueIndex);
            return;
        case TasksNames::DestroyTank:
            taskDone = Reached(DestroyTank_player, DestroyTank_targtet);
            return;
        case TasksNames::EscapeOnHeli:
            taskDone = Reached(EscapeHeli_Player, EscapeHeliIndex);
            return;
    }
    // A value outside the list (bad content) keeps the last result.
}

void ObjectiveTasks::ResetAllvariabel() {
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
    // The one target cleared along with the tallies. It has to be set again before the next
    // EscapeOnHeli check, since against 0 a single count is enough.
    EscapeHeliIndex = 0;
}
