/*
 * Keeps the player's coins, health boxes, grenades and spins in fields and writes each change
 * through to the key-value store. Awake publishes the instance and loads the spins, and Start
 * loads the rest. Coin and spin changes go to the field first, then the store, then the display,
 * because Coins_Store reads the new number back from this object.
 */
#include "core/Data_Store.h"

#include "core/Coins_Store.h"
#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/SharedRef.h"
#include "platform/engine/Log.h"

namespace {

// The display is optional in a scene: a change is saved and its refresh skipped.
template <typename Refresh>
void WithDisplay(Refresh&& refresh) {
    if (Coins_Store* display = Coins_Store::_Instance.Get()) {
        refresh(*display);
    }
}

}  // namespace

fo::KeyValueStore& Data_Store::Store() const {
    return GameStore(engine(), "Data_Store");
}

void Data_Store::Awake() {
    Instance = this;
    TotalSpinTurns = Store().GetInt(SavedKeys::kTotalSpinTurns);
}

void Data_Store::Start() {
    Instance = this;
    fo::KeyValueStore& store = Store();
    highscore = store.GetFloat(SavedKeys::kHighScore);
    totalScore = store.GetFloat(SavedKeys::kTotalScore);
    TotalHealthPackets = store.GetInt(SavedKeys::kHealthBoxes);
    // Held grenades already include every purchase and grant; the running total
    // "PurchaseGrenades" is not added again, which would multiply grenades at every load.
    TotalGernade = store.GetInt(SavedKeys::kPurchaseGrenade);
    // Adds to the count Awake loaded and saves the sum, so running this without that load would
    // overwrite the saved spins.
    PurchaseSpinTurns(kSpinsPerStart);
}

void Data_Store::PurchasCoins(float Amount) {
    score += Amount;
    totalScore += Amount;
    fo::KeyValueStore& store = Store();
    store.SetFloat(SavedKeys::kTotalScore, totalScore);
    RefreshCoins();
    // Spending does not lower score, so the high score measures earnings: from zero, gaining 100,
    // spending 40 and gaining 10 leaves score at 110 and totalScore at 70.
    if (score > highscore) {
        highscore = score;
        store.SetFloat(SavedKeys::kHighScore, highscore);
    }
}

bool Data_Store::ConsumeCoins(float Amount) {
    // Spending the exact balance is allowed: 50 from 50 leaves 0.
    const bool covered = totalScore - Amount >= 0.0f;
    if (covered) {
        totalScore -= Amount;
        Store().SetFloat(SavedKeys::kTotalScore, totalScore);
    }
    RefreshCoins();
    return covered;
}

void Data_Store::PurchaseHealthBoxes(int Amount, bool rewarded) {
    // A reward skips ConsumeCoins through the short circuit, so it costs nothing; otherwise the
    // payment is taken and saved before the boxes are added.
    if (!rewarded && !ConsumeCoins(static_cast<float>(Amount) * kItemPrice)) {
        fo::Log::Warningf("Data_Store: {} health boxes refused, the balance {} does not cover {}",
                          Amount, totalScore, static_cast<float>(Amount) * kItemPrice);
        return;
    }
    TotalHealthPackets += Amount;
    Store().SetInt(SavedKeys::kHealthBoxes, TotalHealthPackets);
}

void Data_Store::pickhealthBox(int Amount) {
    TotalHealthPackets += Amount;
    Store().SetInt(SavedKeys::kHealthBoxes, TotalHealthPackets);
    fo::Log::Info("TotalHealthPackets");
}

void Data_Store::ConsumeHealthBoxes(int Amount) {
    // All or nothing: asking for 3 with 2 held leaves 2.
    if (TotalHealthPackets - Amount < 0) {
        return;
    }
    TotalHealthPackets -= Amount;
    Store().SetInt(SavedKeys::kHealthBoxes, TotalHealthPackets);
}

void Data_Store::PurchaseGernades(int amount, bool rewarded) {
    fo::KeyValueStore& store = Store();
    if (rewarded) {
        TotalGernade += amount;
    } else {
        if (!ConsumeCoins(static_cast<float>(amount) * kItemPrice)) {
            fo::Log::Warningf("Data_Store: {} grenades refused, the balance {} does not cover {}",
                              amount, totalScore, static_cast<float>(amount) * kItemPrice);
            return;
        }
        // Counts from the saved number rather than the field, as ConsumeGernades does.
        TotalGernade = store.GetInt(SavedKeys::kPurchaseGrenade) + amount;
    }
    store.SetInt(SavedKeys::kPurchaseGrenade, TotalGernade);
}

void Data_Store::ConsumeGernades(int Amount) {
    fo::KeyValueStore& store = Store();
    int held = store.GetInt(SavedKeys::kPurchaseGrenade);
    if (held - Amount >= 0) {
        held -= Amount;
    }
    // When too few are held the count stays as saved, and this still brings the field into line
    // with it.
    TotalGernade = held;
    store.SetInt(SavedKeys::kPurchaseGrenade, held);
}

void Data_Store::PurchaseSpinTurns(int Amount) {
    TotalSpinTurns += Amount;
    Store().SetInt(SavedKeys::kTotalSpinTurns, TotalSpinTurns);
    RefreshSpins();
}

void Data_Store::ConsumeSpinTurns(int Amount) {
    TotalSpinTurns -= Amount;
    Store().SetInt(SavedKeys::kTotalSpinTurns, TotalSpinTurns);
    RefreshSpins();
}

void Data_Store::RefreshCoins() const {
    WithDisplay([](Coins_Store& display) { display.UpdateCoins(); });
}

void Data_Store::RefreshSpins() const {
    WithDisplay([](Coins_Store& display) { display.UpdateSpins(); });
}
