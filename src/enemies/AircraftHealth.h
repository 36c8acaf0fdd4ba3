#pragma once
// An enemy aircraft's hit points. Each gun hit on the aircraft layer takes 10. The hit that
// brings them to 0 or below destroys it, once however many hits land in that frame: the
// kill is counted (bounty and enemy count), the helicopter (tagged "Heli") or drone tally
// rises, the next wave of soldiers comes in, its sound stops, the wreck explosion is spawned,
// it leaves the aircraft layer, the fire controls are released with automatic fire off
// ("Automatic" = 0), and the aircraft goes at the end of the frame.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <memory>
#include <string>

struct LevelRun;

class AircraftHealth : public fo::Component {
public:
    explicit AircraftHealth(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    float hitPoints = 100.0f;
    std::string wreckTemplate;  // the wreck explosion; empty: none
    fo::Ref<fo::GameObject> nextSoldier;
    // Releases the on-screen fire controls (the scene binds the fire-mode control).
    std::function<void()> releaseFireControls;

    // Aircraft come from templates; their spawner hands them the level run.
    void SetLevelRun(std::shared_ptr<LevelRun> run) { run_ = std::move(run); }
    void ApplyDamage(float damage);
    bool destroyed() const { return hitPoints <= 0.0f; }

    std::string TypeName() const override { return "AircraftHealth"; }

private:
    void Destroyed();

    std::shared_ptr<LevelRun> run_;
};

// What one gun hit on an aircraft takes.
inline constexpr float kAircraftHitDamage = 10.0f;
