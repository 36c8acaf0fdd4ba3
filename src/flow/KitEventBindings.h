#pragma once
// Where the shooter kit's events enter the game: the death fade ends the run, a mine marks
// the cause, grenades and rockets spend the wallet's grenades, a health pickup at full
// health becomes a stored health box, head shots and grenade kills reach the kill counter.
// One per gameplay scene, next to the kit's KitEvents.

#include "platform/engine/Component.h"

class KitEventBindings : public fo::Component {
public:
    std::string TypeName() const override { return "KitEventBindings"; }

protected:
    void Start() override;

private:
    void BindRocketAmmunition();
    void SpendGrenade();
    void RefreshGrenadeAmmo();
};
