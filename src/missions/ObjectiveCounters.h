#pragma once
// What the player has done so far in one level run, for the level's objectives to be judged
// against. The level-run context holds one; the counter feed advances it from the shooter
// kit, the briefing reads it, and a completed level clears it.
//
// Main thread only, like every writer of the counters.

struct ObjectiveCounters {
    int enemiesKilled = 0;
    int headShots = 0;
    float playerHealth = 0.0f;  // hit points after the latest damage taken
    int bulletsFired = 0;
    int grenadeHits = 0;
    int barrelHits = 0;
    int dronesDestroyed = 0;
    int helicoptersDestroyed = 0;
    int grenadesPicked = 0;  // nothing advances it
    int healthPicked = 0;
    int weaponsPicked = 0;
    int documentsPicked = 0;
    int hostagesRescued = 0;
    int tanksDestroyed = 0;
    int helicopterEscapes = 0;

    // Every count back to 0.
    void Reset() { *this = ObjectiveCounters{}; }
};
