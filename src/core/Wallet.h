#pragma once
// The scene's wallet: coin balance, grenades, health boxes and fortune-wheel spins, held in
// memory and mirrored into the store at once (after every operation the field and its key
// hold the same number). It is the only writer of the wallet keys, apart from the running
// grenade total "PurchaseGrenades" that the item store and the grenade reward raise.
//
// One per scene that earns, spends or shows wallet values. Creation publishes `Instance` and
// reads the spins; before the first frame it publishes again, reloads the rest from the store
// and grants the 2 spins every wallet start adds. Held grenades come from "PurchaseGrenade"
// alone: the running total is never added again, so grenades do not multiply across scene
// loads. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class KeyValueStore;
}

class Wallet : public fo::Component {
public:
    // Coins a non-rewarded grenade or health-box purchase charges per item, whatever price
    // the caller showed.
    static constexpr float kItemPrice = 100.0f;
    // Spins every wallet start adds.
    static constexpr int kSpinsPerStart = 2;

    // ---- fields, in the game's declaration order -----------------------------------------
    float score = 0.0f;          // coins earned since this wallet was created (not saved)
    float totalScore = 0.0f;     // "TotalScore"
    float highscore = 0.0f;      // "HighScore"
    int TotalHealthPackets = 0;  // "HealthBoxes"
    int TotalGernade = 0;        // "PurchaseGrenade"
    static inline fo::Ref<Wallet> Instance;
    int TotalSpinTurns = 0;  // "TotalSpinTurns"

    // ---- operations (amounts: int counts, float coins) -----------------------------------
    // Adds to `score` and the balance; raises "HighScore" when `score` passes it.
    void PurchasCoins(float Amount);
    // Takes the coins when the balance covers them; true when taken. The display is
    // refreshed either way.
    bool ConsumeCoins(float Amount);
    // Not rewarded: charges Amount x 100 first and adds the boxes only when the charge was
    // taken (a refused charge changes nothing and is logged).
    void PurchaseHealthBoxes(int Amount, bool rewarded);
    // A box picked up or granted; logs "TotalHealthPackets".
    void pickhealthBox(int Amount);
    // Uses boxes when that many are held; otherwise nothing changes.
    void ConsumeHealthBoxes(int Amount);
    // Not rewarded: charges amount x 100, and only when taken sets grenades to the stored
    // "PurchaseGrenade" + amount. Rewarded: in-memory count + amount. Saved either way.
    void PurchaseGernades(int amount, bool rewarded);
    // Grenades := stored count - Amount unless that goes below 0 (then stored count kept).
    void ConsumeGernades(int Amount);
    void PurchaseSpinTurns(int Amount);
    // No lower bound: callers spin only while a spin is held.
    void ConsumeSpinTurns(int Amount);

    std::string TypeName() const override { return "Wallet"; }

protected:
    void Awake() override;
    void Start() override;

private:
    fo::KeyValueStore& Store() const;
    void RefreshCoins() const;
    void RefreshSpins() const;
};
