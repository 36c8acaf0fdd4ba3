/*
 * Drives the shop from two sources: the store, which holds ownership and the equipped weapon, and
 * the entries, which mirror them for display. Awake must have seeded the store before Start reads
 * it. Browsing, buying and equipping all end in WeaponShow, which redraws every entry from its
 * lock and currentSelected. Positions in the list count from 0 while stored weapon numbers count
 * from 1, so the two must not be mixed.
 */
#include "shop/WeaponShop.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/Wallet.h"
#include "core/WalletDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

constexpr const char* kWho = "Weapopons_Statics";

// Takes the weapon number, not the list index: the entry at index 2 is stored under number 3.
std::string WeaponKey(int number) {
    return SavedKeys::kWeaponPrefix + std::to_string(number);
}

// An empty reference is skipped, so an entry or panel the scene left unset does not stop the rest
// of a redraw.
void SetActive(const fo::Ref<fo::GameObject>& object, bool on) {
    if (fo::GameObject* o = object.Get()) {
        o->SetActive(on);
    }
}

void ShowPrice(ShopWeaponEntry& entry) {
    SetActive(entry.lockedTitle, true);
    if (fo::Text* label = entry.priceLabel.Get()) {
        label->SetText(WalletDisplay::FormatBalance(entry.price));
    }
}

}  // namespace

void WeaponShop::Awake() {
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    // A marker not yet written reads as 0, so the block runs on a first launch and is passed over
    // once the marker is 1, keeping the player's later choice of weapon.
    if (store.GetInt(SavedKeys::kRepeatOnce) == 0) {
        // The marker and the values it guards commit together: a first launch killed here
        // writes all of them on the next launch instead of leaving weapon 1 unowned.
        fo::StoreTransaction transaction(store);
        store.SetInt(WeaponKey(1), 1);
        store.SetInt(SavedKeys::kSlectedWeaponIndex, 1);
        store.SetInt(SavedKeys::kRepeatOnce, 1);
    }
}

void WeaponShop::Start() {
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    currentSelected = store.GetInt(SavedKeys::kSlectedWeaponIndex);
    unlockedWeapons = store.GetInt(SavedKeys::kUnlockedWeaponIndex);
    // Must precede the loop below, which marks an entry as selected only if its lock is already
    // known to be open.
    RefreshLocks();
    for (ShopWeaponEntry& entry : entries) {
        entry.Selected = entry.weaponNumber == currentSelected && !entry.Locked;
    }
    if (currentSelected < 1 || currentSelected > Count()) {
        fo::Log::Errorf("Weapopons_Statics: the equipped weapon {} is not in the list; showing 1",
                        currentSelected);
        WeaponShow(0);
    } else {
        // Converts number to index: equipped weapon 3 is shown from index 2.
        WeaponShow(currentSelected - 1);
    }
    if (showBanners) {
        showBanners();
    }
}

void WeaponShop::RefreshLocks() {
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    for (ShopWeaponEntry& entry : entries) {
        const int owned = store.GetInt(WeaponKey(entry.weaponNumber));
        // Only 0 and 1 decide the lock; with another stored value the entry keeps the state it
        // had.
        if (owned == 0) {
            entry.Locked = true;
        } else if (owned == 1) {
            entry.Locked = false;
        }
    }
}

// Gives a pointer into the entries vector, valid only until that vector is resized. An index
// outside the list is logged and gives null, so callers must test the result.
ShopWeaponEntry* WeaponShop::EntryAt(int index, const char* what) {
    if (index < 0 || index >= Count()) {
        fo::Log::Errorf("Weapopons_Statics: {} of entry {}, outside the list of {}; skipped", what,
                        index, Count());
        return nullptr;
    }
    return &entries[static_cast<std::size_t>(index)];
}

void WeaponShop::WeaponShow(int index) {
    // Checked before anything is hidden, so a bad index leaves the present weapon on show.
    if (!EntryAt(index, "show")) {
        return;
    }
    for (int i = 0; i < Count(); ++i) {
        ShopWeaponEntry& entry = entries[static_cast<std::size_t>(i)];
        SetActive(entry.model, i == index);
        SetActive(entry.info, i == index);
    }
    currentWeaponIndex = index;
    for (ShopWeaponEntry& entry : entries) {
        if (entry.Locked) {
            ShowPrice(entry);
        } else {
            SetActive(entry.lockedTitle, false);
        }
        // The highlight follows currentSelected rather than the entry's Selected field, so
        // currentSelected has to be updated before this method is called.
        SetActive(entry.highlighter, !entry.Locked && entry.weaponNumber == currentSelected);
    }
    UpdateWeaponInfo(index);
}

void WeaponShop::UpdateWeaponInfo(int index) {
    ShopWeaponEntry* entry = EntryAt(index, "info");
    if (!entry) {
        return;
    }
    if (entry->Locked) {
        ShowPrice(*entry);
    } else {
        SetActive(entry->lockedTitle, false);
    }
    // Buy and equip are opposites of one lock, so exactly one of them is meant to be on for the
    // entry shown.
    SetActive(buyButton, entry->Locked);
    SetActive(equipButton, !entry->Locked);
}

void WeaponShop::NextWeapon() {
    // Stops at the last entry instead of wrapping: with 11 entries, index 10 stays. An empty list
    // gives 0 < -1, which is false, because Count is signed.
    if (currentWeaponIndex < Count() - 1) {
        WeaponShow(currentWeaponIndex + 1);
    }
}

void WeaponShop::PreviousWeapon() {
    if (currentWeaponIndex > 0) {
        WeaponShow(currentWeaponIndex - 1);
    }
}

void WeaponShop::PurchaseButton() {
    ShopWeaponEntry* entry = EntryAt(currentWeaponIndex, "purchase");
    Wallet* purse = wallet.Get();
    if (!entry || !purse) {
        if (!purse) {
            fo::Log::Error("Weapopons_Statics: no wallet handed in; nothing bought");
        }
        return;
    }
    if (!entry->Locked) {
        return;
    }
    // A balance equal to the price is enough: 500 - 500 gives 0 and opens the confirmation. No
    // coins are taken until PurchaseYes.
    if (purse->balance - entry->price >= 0.0f) {
        SetActive(confirmPurchasePanel, true);
        return;
    }
    if (shortOfCoins) {
        shortOfCoins();
    } else {
        fo::Log::Error("Weapopons_Statics: short of coins and no short-of-funds panel to open");
    }
}

void WeaponShop::PurchaseYes() {
    SetActive(confirmPurchasePanel, false);
    ShopWeaponEntry* entry = EntryAt(currentWeaponIndex, "purchase");
    Wallet* purse = wallet.Get();
    // Testing the lock again keeps a second confirmation from charging for a weapon already
    // bought.
    if (!entry || !purse || !entry->Locked) {
        return;
    }
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    // The charge and the weapon are one commit: a kill leaves the coins and the lock as they
    // were, or the weapon bought.
    fo::StoreTransaction transaction(store);
    // The balance may have changed since the buy control opened the confirmation.
    if (!purse->SpendCoins(entry->price)) {
        fo::Log::Warningf("Weapopons_Statics: weapon {} not bought, {} coins do not cover {}",
                          entry->weaponNumber, purse->balance, entry->price);
        // Nothing was unlocked, so only the price and the buy and equip buttons of the entry on
        // show are redrawn.
        UpdateWeaponInfo(currentWeaponIndex);
        return;
    }
    entry->Locked = false;
    store.SetInt(WeaponKey(entry->weaponNumber), 1);
    // The count stops at the length of the list, however high the stored value began.
    if (unlockedWeapons < Count()) {
        ++unlockedWeapons;
        store.SetInt(SavedKeys::kUnlockedWeaponIndex, unlockedWeapons);
    }
    // Reads back the key written above; were that write to come later, the stored 0 would lock the
    // entry again.
    RefreshLocks();
    WeaponShow(currentWeaponIndex);
}

void WeaponShop::PurchaseCancel() {
    SetActive(confirmPurchasePanel, false);
}

void WeaponShop::EquipButton() {
    ShopWeaponEntry* entry = EntryAt(currentWeaponIndex, "equip");
    if (entry && !entry->Locked) {
        for (ShopWeaponEntry& each : entries) {
            // Comparing addresses leaves one entry selected and clears the previous one in the
            // same pass.
            each.Selected = &each == entry;
        }
        currentSelected = entry->weaponNumber;
        GameStore(engine(), kWho).SetInt(SavedKeys::kSlectedWeaponIndex, currentSelected);
        // Redrawn after currentSelected changes, so the highlight moves to the new weapon before
        // the panels are switched.
        WeaponShow(currentWeaponIndex);
        SetActive(currentPanel, false);
        SetActive(nextPanel, true);
    }
    if (equipInterstitial) {
        equipInterstitial();
    }
}

// Only switches panels; an equipped weapon was already stored when it was chosen, so leaving has
// nothing to save.
void WeaponShop::BackButton() {
    SetActive(currentPanel, false);
    SetActive(previousPanel, true);
}
