#include "core/Wallet.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/SharedRef.h"
#include "core/WalletDisplay.h"
#include "platform/engine/Log.h"

namespace {

// The display is optional in a scene: a change is saved and its refresh skipped.
template <typename Refresh>
void WithDisplay(Refresh&& refresh) {
    if (WalletDisplay* display = WalletDisplay::_Instance.Get()) {
        refresh(*display);
    }
}

}  // namespace

fo::KeyValueStore& Wallet::Store() const {
    return GameStore(engine(), "Wallet");
}

void Wallet::Awake() {
    Instance = this;
    TotalSpinTurns = Store().GetInt(SavedKeys::kTotalSpinTurns);
}

void Wallet::Start() {
    Instance = this;
    fo::KeyValueStore& store = Store();
    highscore = store.GetFloat(SavedKeys::kHighScore);
    totalScore = store.GetFloat(SavedKeys::kTotalScore);
    TotalHealthPackets = store.GetInt(SavedKeys::kHealthBoxes);
    // Held grenades already include every purchase and grant; the running total
    // "PurchaseGrenades" is not added again, which would multiply grenades at every load.
    TotalGernade = store.GetInt(SavedKeys::kPurchaseGrenade);
    PurchaseSpinTurns(kSpinsPerStart);
}

void Wallet::PurchasCoins(float Amount) {
    score += Amount;
    totalScore += Amount;
    fo::KeyValueStore& store = Store();
    store.SetFloat(SavedKeys::kTotalScore, totalScore);
    RefreshCoins();
    if (score > highscore) {
        highscore = score;
        store.SetFloat(SavedKeys::kHighScore, highscore);
    }
}

bool Wallet::ConsumeCoins(float Amount) {
    const bool covered = totalScore - Amount >= 0.0f;
    if (covered) {
        totalScore -= Amount;
        Store().SetFloat(SavedKeys::kTotalScore, totalScore);
    }
    RefreshCoins();
    return covered;
}

void Wallet::PurchaseHealthBoxes(int Amount, bool rewarded) {
    if (!rewarded && !ConsumeCoins(static_cast<float>(Amount) * kItemPrice)) {
        fo::Log::Warningf("Wallet: {} health boxes refused, the balance {} does not cover {}",
                          Amount, totalScore, static_cast<float>(Amount) * kItemPrice);
        return;
    }
    TotalHealthPackets += Amount;
    Store().SetInt(SavedKeys::kHealthBoxes, TotalHealthPackets);
}

void Wallet::pickhealthBox(int Amount) {
    TotalHealthPackets += Amount;
    Store().SetInt(SavedKeys::kHealthBoxes, TotalHealthPackets);
    fo::Log::Info("TotalHealthPackets");
}

void Wallet::ConsumeHealthBoxes(int Amount) {
    if (TotalHealthPackets - Amount < 0) {
        return;
    }
    TotalHealthPackets -= Amount;
    Store().SetInt(SavedKeys::kHealthBoxes, TotalHealthPackets);
}

void Wallet::PurchaseGernades(int amount, bool rewarded) {
    fo::KeyValueStore& store = Store();
    if (rewarded) {
        TotalGernade += amount;
    } else {
        if (!ConsumeCoins(static_cast<float>(amount) * kItemPrice)) {
            fo::Log::Warningf("Wallet: {} grenades refused, the balance {} does not cover {}",
                              amount, totalScore, static_cast<float>(amount) * kItemPrice);
            return;
        }
        TotalGernade = store.GetInt(SavedKeys::kPurchaseGrenade) + amount;
    }
    store.SetInt(SavedKeys::kPurchaseGrenade, TotalGernade);
}

void Wallet::ConsumeGernades(int Amount) {
    fo::KeyValueStore& store = Store();
    int held = store.GetInt(SavedKeys::kPurchaseGrenade);
    if (held - Amount >= 0) {
        held -= Amount;
    }
    TotalGernade = held;
    store.SetInt(SavedKeys::kPurchaseGrenade, held);
}

void Wallet::PurchaseSpinTurns(int Amount) {
    TotalSpinTurns += Amount;
    Store().SetInt(SavedKeys::kTotalSpinTurns, TotalSpinTurns);
    RefreshSpins();
}

void Wallet::ConsumeSpinTurns(int Amount) {
    TotalSpinTurns -= Amount;
    Store().SetInt(SavedKeys::kTotalSpinTurns, TotalSpinTurns);
    RefreshSpins();
}

void Wallet::RefreshCoins() const {
    WithDisplay([](WalletDisplay& display) { display.UpdateCoins(); });
}

void Wallet::RefreshSpins() const {
    WithDisplay([](WalletDisplay& display) { display.UpdateSpins(); });
}
