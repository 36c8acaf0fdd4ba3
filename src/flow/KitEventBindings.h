#pragma once
// Where the shooter kit's events enter the game, through the level run it is made with: the
// death fade ends the run, a mine marks the cause, grenades and rockets spend the wallet's
// grenades, a health pickup at full health becomes a stored health box, head shots and
// grenade kills reach the kill counter.
// One per gameplay scene, next to the kit's KitEvents.

#include "platform/engine/Component.h"

#include <memory>

struct LevelRun;

class KitEventBindings : public fo::Component {
public:
    explicit KitEventBindings(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    std::string TypeName() const override { return "KitEventBindings"; }

protected:
    void Start() override;

private:
    void BindRocketAmmunition();
    void SpendGrenade();
    void RefreshGrenadeAmmo();

    std::shared_ptr<LevelRun> run_;
};
