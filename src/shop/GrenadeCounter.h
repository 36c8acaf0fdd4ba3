#pragma once
// The level's grenade count. The wallet holds the only count of grenades; the kit's grenade
// weapon carries a copy as its ammunition. The counter refreshes that copy and its label at
// start, after every throw (the throw has spent a wallet grenade by then), when the player
// switches to the grenade, and in the frame after any other change of the wallet's grenades
// (a rocket, a grant). Each refresh logs "Code in Update Grenad Metho". The label is the scene
// object tagged "GernadCount" unless handed in.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

class Wallet;

namespace fo {
class Text;
namespace kit {
class GrenadeWeapon;
class WeaponInventory;
}  // namespace kit
}  // namespace fo

class GrenadeCounter : public fo::Component {
public:
    static constexpr const char* kLabelTag = "GernadCount";

    fo::Ref<Wallet> wallet;
    fo::Ref<fo::kit::WeaponInventory> inventory;
    fo::Ref<fo::Text> label;

    void UpdateGrenadeCount();

    std::string TypeName() const override { return "GrenadCount"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int shown_ = -1;  // the wallet count last shown; -1 before the first
    fo::Ref<fo::kit::GrenadeWeapon> grenadeWeapon_;
    std::vector<fo::Subscription> kitNews_;
};
