/*
 * Keeps the coin, item and spin counts as fields and writes a changed count to the store within
 * the same call, so the two agree when an operation returns. Awake reads the spins and Start the
 * remaining values, and an operation that ran earlier would save a sum built on zeros. The
 * purchase methods pay through SpendCoins inside their own transaction, so the charge and the
 * items are committed together. Coin and spin changes end in a display refresh, while item changes
 * do not.
 */
#include "core/Wallet.h"

#include "core/GameStore.h"
#include "core/SavedInts.h"
#include "core/SavedKeys.h"
#include "core/WalletDisplay.h"
#include "platform/engine/Log.h"

fo::KeyValueStore& Wallet::Store() const {
    return GameStore(engine(), "Wallet");
}

void Wallet::Awake() {
    spinTurns = Store().GetInt(SavedKeys::kTotalSpinTurns);
}

void Wallet::Start() {
    fo::KeyValueStore& store = Store();
    highScore = store.GetFloat(SavedKeys::kHighScore);
    balance = store.GetFloat(SavedKeys::kTotalScore);
    healthBoxes = store.GetInt(SavedKeys::kHealthBoxes);
    // Held grenades already include every purchase and grant; the running total
    // "PurchaseGrenades" is not added again, which would multiply grenades at every load.
    grenades = store.GetInt(SavedKeys::kPurchaseGrenade);
    // Set before the spins are granted, so the display refresh that AddSpinTurns triggers already
    // sees a loaded wallet.
    loaded_ = true;
    // Builds on the count Awake read: 5 stored spins become 7, saved at once.
    AddSpinTurns(kSpinsPerStart);
}

// Each operation is one store transaction: its keys reach the disk together, and inside a
// caller's transaction (a purchase, a prize) they join the caller's one commit.
void Wallet::AddCoins(float amount) {
    earned += amount;
    balance += amount;
    fo::KeyValueStore& store = Store();
    fo::StoreTransaction transaction(store);
    store.SetFloat(SavedKeys::kTotalScore, balance);
    RefreshCoins();
    // The record is compared with the coins earned by this wallet, not with the balance: with a
    // record of 500 and 480 earned, adding 50 gives 530 and saves it, however much was spent
    // meanwhile.
    if (earned > highScore) {
        highScore = earned;
        store.SetFloat(SavedKeys::kHighScore, highScore);
    }
}

bool Wallet::SpendCoins(float amount) {
    // Spending the exact balance is allowed: 100 - 100 leaves 0, which still counts as covered.
    const bool covered = balance - amount >= 0.0f;
    if (covered) {
        balance -= amount;
        Store().SetFloat(SavedKeys::kTotalScore, balance);
    }
    RefreshCoins();
    return covered;
}

void Wallet::PurchaseHealthBoxes(int amount, bool rewarded) {
    fo::StoreTransaction transaction(Store());
    // A refused charge writes no key, so returning here leaves the transaction with nothing to
    // commit: 3 boxes cost 300, and a balance of 250 stays at 250.
    if (!rewarded && !SpendCoins(static_cast<float>(amount) * kItemPrice)) {
        fo::Log::Warningf("Wallet: {} health boxes refused, the balance {} does not cover {}",
                          amount, balance, static_cast<float>(amount) * kItemPrice);
        return;
    }
    healthBoxes = saved_ints::SaturatingAdd(healthBoxes, amount);
    Store().SetInt(SavedKeys::kHealthBoxes, healthBoxes);
}

void Wallet::AddHealthBoxes(int amount) {
    healthBoxes = saved_ints::SaturatingAdd(healthBoxes, amount);
    Store().SetInt(SavedKeys::kHealthBoxes, healthBoxes);
    fo::Log::Info("TotalHealthPackets");
}

void Wallet::ConsumeHealthBoxes(int amount) {
    // All or nothing: asking for 3 while 2 are held uses none. A negative amount is turned away
    // because subtracting it would add boxes.
    if (amount < 0 || healthBoxes < amount) {
        return;
    }
    healthBoxes -= amount;
    Store().SetInt(SavedKeys::kHealthBoxes, healthBoxes);
}

void Wallet::PurchaseGrenades(int amount, bool rewarded) {
    fo::KeyValueStore& store = Store();
    fo::StoreTransaction transaction(store);
    if (rewarded) {
        grenades = saved_ints::SaturatingAdd(grenades, amount);
    } else {
        if (!SpendCoins(static_cast<float>(amount) * kItemPrice)) {
            fo::Log::Warningf("Wallet: {} grenades refused, the balance {} does not cover {}",
                              amount, balance, static_cast<float>(amount) * kItemPrice);
            return;
        }
        // A paid purchase counts from the stored number, so a field that has drifted from it is
        // corrected: with 4 stored, buying 2 costs 200 and leaves 6.
        grenades = saved_ints::SaturatingAdd(store.GetInt(SavedKeys::kPurchaseGrenade), amount);
    }
    store.SetInt(SavedKeys::kPurchaseGrenade, grenades);
}

void Wallet::ConsumeGrenades(int amount) {
    fo::KeyValueStore& store = Store();
    int held = store.GetInt(SavedKeys::kPurchaseGrenade);
    if (amount >= 0 && held >= amount) {
        held -= amount;
    }
    // The field takes the stored count even when nothing was used: 3 stored and 5 asked for leaves
    // both at 3.
    grenades = held;
    store.SetInt(SavedKeys::kPurchaseGrenade, held);
}

void Wallet::AddSpinTurns(int amount) {
    spinTurns = saved_ints::SaturatingAdd(spinTurns, amount);
    Store().SetInt(SavedKeys::kTotalSpinTurns, spinTurns);
    RefreshSpins();
}

void Wallet::ConsumeSpinTurns(int amount) {
    // INT_MIN has no positive counterpart in an int, so negating it would overflow; INT_MAX stands
    // in for it.
    spinTurns = saved_ints::SaturatingAdd(spinTurns, amount == INT_MIN ? INT_MAX : -amount);
    Store().SetInt(SavedKeys::kTotalSpinTurns, spinTurns);
    RefreshSpins();
}

void Wallet::RefreshCoins() const {
    // The display is optional in a scene: a change is saved and its refresh skipped.
    if (WalletDisplay* shown = display.Get()) {
        shown->UpdateCoins();
    }
}

void Wallet::RefreshSpins() const {
    if (WalletDisplay* shown = display.Get()) {
        shown->UpdateSpins();
    }
}
