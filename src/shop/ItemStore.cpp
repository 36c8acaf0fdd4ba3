/*
 * Sells grenades and health boxes against the wallet and keeps the two count labels in step with
 * it. Both purchases follow one path: check the amount, compare the balance with the price, let
 * the wallet make the purchase and show the popup, or else open the short-of-funds panel, then
 * refresh the labels. The balance and the counts live in the wallet.
 */
#include "shop/ItemStore.h"

#include "core/GameStore.h"
#include "core/SavedInts.h"
#include "core/SavedKeys.h"
#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "shop/PurchasePopup.h"
#include "shop/ShortOfFundsPanel.h"

#include <string>

namespace {

void OpenShortage(const fo::Ref<ShortOfFundsPanel>& panel, ShortItem item) {
    if (ShortOfFundsPanel* p = panel.Get()) {
        p->Open(item);
    } else {
        fo::Log::Error("GameStore_UI: short of coins and no short-of-funds panel to open");
    }
}

}  // namespace

void ItemStore::PurchaseGrenades(int amount) {
    Wallet* purse = wallet.Get();
    if (!purse || amount < 1) {
        fo::Log::Errorf("GameStore_UI: no wallet or a bad amount {}; nothing bought", amount);
        return;
    }
    // With 200 coins, two grenades at 100 leave 0 and are refused; 201 coins are enough.
    // grenadePrice only decides this test, and the wallet makes the charge itself.
    if (purse->balance - grenadePrice * static_cast<float>(amount) > 0.0f) {
        // A changed count is the sign that the wallet went through with the purchase; if it stays
        // the same, neither the popup nor the short-of-funds panel shows.
        const int before = purse->grenades;
        fo::KeyValueStore& store = GameStore(engine(), "GameStore_UI");
        // The charge, the grenades and the running total are one commit: a kill cannot keep
        // the coins taken without the grenades.
        store.Transaction([&] {
            purse->PurchaseGrenades(amount, false);
            if (purse->grenades != before) {
                // The running total stops at the integer limit instead of wrapping round.
                store.SetInt(
                    SavedKeys::kPurchaseGrenades,
                    saved_ints::SaturatingAdd(store.GetInt(SavedKeys::kPurchaseGrenades), amount));
            }
        });
        if (purse->grenades != before) {
            if (PurchasePopup* shown = popup.Get()) {
                shown->Show(PurchasedItem::Grenades, amount);
            }
        }
    } else {
        OpenShortage(shortOfFunds, ShortItem::Grenades);
    }
    fo::Log::Infof("Data_Store.Instance.totalScore =={}", purse->balance);
    // Called directly because Update skips the labels while the time scale is 0.
    RefreshCounts();
}

// Follows the grenades' path but keeps no running total, so it opens no transaction of its own.
void ItemStore::PurchaseHealthBoxes(int amount) {
    Wallet* purse = wallet.Get();
    if (!purse || amount < 1) {
        fo::Log::Errorf("GameStore_UI: no wallet or a bad amount {}; nothing bought", amount);
        return;
    }
    if (purse->balance - healthBoxPrice * static_cast<float>(amount) > 0.0f) {
        const int before = purse->healthBoxes;
        purse->PurchaseHealthBoxes(amount, false);
        if (purse->healthBoxes != before) {
            if (PurchasePopup* shown = popup.Get()) {
                shown->Show(PurchasedItem::Health, amount);
            }
        }
    } else {
        OpenShortage(shortOfFunds, ShortItem::Health);
    }
    RefreshCounts();
}

void ItemStore::CloseButton() {
    if (fo::GameObject* p = currentPanel.Get()) {
        p->SetActive(false);
    }
    if (fo::GameObject* p = previousPanel.Get()) {
        p->SetActive(true);
    }
}

void ItemStore::Update() {
    if (engine().time().timeScale != 0.0) {
        RefreshCounts();
    }
}

void ItemStore::RefreshCounts() {
    const Wallet* purse = wallet.Get();
    if (!purse) {
        return;
    }
    if (fo::Text* label = grenadeCount.Get()) {
        label->SetText(std::to_string(purse->grenades));
    }
    if (fo::Text* label = healthBoxCount.Get()) {
        label->SetText(std::to_string(purse->healthBoxes));
    }
}
