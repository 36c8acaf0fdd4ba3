#pragma once
// A demolition target (the army truck, the army tank), tagged "Exploder". Blowing it apart
// plays its broken sound, fragments it through its mesh exploder, counts the level's task
// and the destroyed-tank tally, and switches its radar marker off; all of it once, however
// many explosions reach it. The remote bomb's explosion blows it apart directly; a rocket
// of the rocket launcher ("RPG") does so through its blast only where rocketsBlowApart is set
// (the truck): the armoured tank falls to the bomb alone. A hit of the player's that leaves it
// standing tells him on the mission banner, for a few seconds, what it takes.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/fpskit/Damage.h"

#include <memory>

struct LevelRun;

class DestructibleTarget : public fo::Component, public fo::kit::Damageable {
public:
    explicit DestructibleTarget(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    fo::AudioClipPtr brokenSound;
    bool rocketsBlowApart = true;

    // False when it had been blown apart already.
    bool BlowApart();
    bool blownApart() const { return blownApart_; }

    void ApplyDamage(const fo::kit::DamageInfo& damage) override;
    bool IsDead() const override { return blownApart_; }

    std::string TypeName() const override { return "DestructibleTarget"; }

    // What the banner says when a hit leaves it standing.
    const char* ResistMessage() const;

protected:
    // Its routines stop with it; a hint cut short must not block the next one.
    void OnDisable() override { explaining_ = false; }

private:
    fo::Routine ExplainWhyItStands();

    std::shared_ptr<LevelRun> run_;
    bool blownApart_ = false;
    bool explaining_ = false;
};

inline constexpr const char* kTruckResistMessage = "ONLY A ROCKET CAN DESTROY THE TRUCK!";
inline constexpr const char* kTankResistMessage = "ONLY THE REMOTE BOMB CAN DESTROY THE TANK!";
inline constexpr double kResistMessageSeconds = 3.0;

// The name the rocket launcher's blasts carry.
inline constexpr const char* kRocketLauncherName = "RPG";
