#pragma once
// What the components of one level run share. The gameplay scene makes one per load and
// hands it to every component that needs it when it creates them; nothing in it outlives the
// scene's components, and nothing reaches it through a static.
//
// Calls go down: a mission component calls the counter, banner or countdown it finds here.
// News goes up through the hooks, which the level controller sets when it is attached: an
// unset hook is logged and skipped by whoever calls it.

#include "missions/ObjectiveCounters.h"
#include "platform/engine/Ref.h"

#include <functional>

class KillCounter;
class MissionBanner;
class MissionCountdown;
class Wallet;

struct LevelRun {
    // ---- the run's parts --------------------------------------------------------------
    fo::Ref<Wallet> wallet;
    fo::Ref<KillCounter> killCounter;
    fo::Ref<MissionBanner> banner;
    fo::Ref<MissionCountdown> countdown;
    ObjectiveCounters counters;

    // ---- how the run is going ---------------------------------------------------------
    bool mineExploded = false;  // the player died on a mine
    bool timedOut = false;      // the task countdown ran out with a task open

    // ---- up to the level controller and the ad layer ------------------------------------
    std::function<void()> levelComplete;
    std::function<void()> levelFailed;
    std::function<void()> requestInterstitial;
};

// Runs a hook when it is set; otherwise logs that `who` could not tell `what`.
void CallHook(const std::function<void()>& hook, const char* who, const char* what);
