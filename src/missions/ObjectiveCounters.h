#pragma once
// One objective of a level (an editor record) and the objective counters the gameplay
// components advance. The counters belong to the type: one value for the whole run of the
// program, untouched by scene changes, cleared only by ResetAllvariabel at the end of a
// completed level. So counts made in a failed or abandoned run carry into the next one.
//
// Main thread only, like every writer of the counters.

#include "missions/ObjectiveKind.h"

#include <string>

struct ObjectiveCounters {
    ObjectiveKind task = ObjectiveKind::Enemykill;
    std::string taskText;   // line of the level-complete panel; set from the briefing lines
    bool taskDone = false;  // result of the last checktask

    // ---- shared counters (class-wide) ------------------------------------------------
    static inline int Enemykilled_Player = 0;
    static inline int headshotCount_Player = 0;
    static inline float UsedHealth_Player = 0.0f;  // hit points after the latest damage taken
    static inline int UsedBullets_Player = 0;
    static inline int grenadkillCount_Player = 0;
    static inline int BarrelKill_Player = 0;
    static inline int DroneKill_Player = 0;
    static inline int HelliKill_Player = 0;
    static inline int PickGernade_Player = 0;  // nothing advances it
    static inline int PickHealth_Player = 0;
    static inline int Pickweapon = 0;
    static inline int PickSecretDox = 0;
    static inline int Hostagerescue = 0;
    static inline int DestroyTank_player = 0;
    static inline int EscapeHeli_Player = 0;

    // ---- targets (per record) --------------------------------------------------------
    int targetEnemykilled = 0;
    int targetheadShotFire = 0;
    float GivenhealthMax = 0.0f;
    float GivenBulletsMax = 0.0f;  // a limit: at most this many bullets
    int TargetgernadeKill = 0;
    int TargetBarrelKill = 0;
    int TargetDroneKill = 0;
    int TargetHelliKill = 0;
    int targetedpickGernade = 0;
    int targetPickHealth = 0;
    int Pickweaponindex = 0;
    int PickSecretDoxindex = 0;
    int HostagerescueIndex = 0;
    int DestroyTank_targtet = 0;
    static inline int EscapeHeliIndex = 0;  // class-wide target of EscapeOnHeli; always 0

    // Recomputes taskDone from the counters. A counter still at 0 never achieves anything,
    // whatever the target. A task value outside the list leaves taskDone as it was.
    void checktask();

    // Every shared counter and EscapeHeliIndex back to 0.
    static void ResetAllvariabel();
};
