/*
 * Shows the rounds of the weapon in hand by copying them from kit events into fields and writing
 * those fields to the label. Start subscribes to the events, and OnEnable redraws from the last
 * values received, which are 0 before the first event.
 */
#include "shop/AmmoLabel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/ui/Text.h"

#include <string>

void AmmoLabel::Start() {
    // Start and OnEnable both look the label up, so neither relies on the other having run first.
    if (!label) {
        label = gameObject().GetComponent<fo::Text>();
    }
    Listen();
}

void AmmoLabel::OnEnable() {
    if (!label) {
        label = gameObject().GetComponent<fo::Text>();
    }
    oldAmmo = kNothingShown;
    oldAmmo2 = kNothingShown;
    UpdateAmmo();
}

void AmmoLabel::Listen() {
    fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine());
    // A filled kitNews_ means the subscriptions exist, and a second set would update the label
    // twice per event.
    if (!events || !kitNews_.empty()) {
        return;
    }
    fo::Ref<AmmoLabel> self(this);
    kitNews_.push_back(events->ammoChanged.Subscribe([self](int magazine, int reserve) {
        if (self) {
            self->roundsInMagazine = magazine;
            self->roundsInReserve = reserve;
            self->UpdateAmmo();
        }
    }));
    kitNews_.push_back(events->weaponSelected.Subscribe([self](fo::kit::Weapon& weapon) {
        if (self) {
            self->roundsInMagazine = weapon.RoundsInHand();
            self->roundsInReserve = weapon.RoundsInReserve();
            self->UpdateAmmo();
        }
    }));
}

void AmmoLabel::UpdateAmmo() {
    if (fo::Text* text = label.Get()) {
        // With 7 and 21 rounds this shows "7 / 21", or "21" without magazines.
        text->SetText(showMags ? std::to_string(roundsInMagazine) + " / " +
                                     std::to_string(roundsInReserve)
                               : std::to_string(roundsInReserve));
    }
    oldAmmo = roundsInMagazine;
    oldAmmo2 = roundsInReserve;
}
