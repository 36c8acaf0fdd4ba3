#include "shop/GrenadeCounter.h"

#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/ui/Text.h"

#include <string>

void GrenadeCounter::Awake() {
    if (!inventory) {
        inventory = engine().FindObjectOfType<fo::kit::WeaponInventory>();
    }
    if (!label) {
        fo::GameObject* tagged = engine().FindWithTag(kLabelTag);
        label = tagged ? tagged->GetComponent<fo::Text>() : nullptr;
        if (!label) {
            fo::Log::Errorf("GrenadCount: no text tagged \"{}\"; the count is not shown",
                            kLabelTag);
        }
    }
}

void GrenadeCounter::Start() {
    fo::kit::WeaponInventory* weapons = inventory.Get();
    // May stay null without an inventory; the label is then still updated.
    grenadeWeapon_ = weapons ? weapons->grenadeWeapon() : nullptr;
    if (fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine())) {
        // Built after the wallet's kit bindings, so a throw is paid before it is counted.
        fo::Ref<GrenadeCounter> self(this);
        kitNews_.push_back(events->grenadeThrown.Subscribe([self] {
            if (self) {
                self->UpdateGrenadeCount();
            }
        }));
        kitNews_.push_back(events->weaponSelected.Subscribe([self](fo::kit::Weapon& weapon) {
            // Selecting any other weapon changes no grenade count, so only the grenade weapon
            // itself triggers a refresh.
            if (self && self->grenadeWeapon_.Get() == &weapon) {
                self->UpdateGrenadeCount();
            }
        }));
    }
    UpdateGrenadeCount();
}

// Rockets, rewarded grants and purchases change the wallet's grenades too, with no news of
// their own: any change since the count last shown is shown in the next frame.
void GrenadeCounter::Update() {
    const Wallet* purse = wallet.Get();
    if (purse && purse->grenades != shown_) {
        UpdateGrenadeCount();
    }
}

void GrenadeCounter::UpdateGrenadeCount() {
    const Wallet* purse = wallet.Get();
    if (!purse) {
        fo::Log::Error("GrenadCount: no wallet handed in; the count is not shown");
        return;
    }
    shown_ = purse->grenades;
    if (fo::kit::GrenadeWeapon* grenades = grenadeWeapon_.Get()) {
        grenades->SetAmmo(purse->grenades);
    }
    if (fo::Text* text = label.Get()) {
        text->SetText(std::to_string(purse->grenades));
    }
    fo::Log::Info("Code in Update Grenad Metho");
}
