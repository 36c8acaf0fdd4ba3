#pragma once
// The scene's wallet: coin balance, grenades, health boxes and fortune-wheel spins, held in
// memory and mirrored into the store at once (after every operation the field and its key
// hold the same number). It is the only writer of the wallet keys, apart from the running
// grenade total "PurchaseGrenades" that the item store and the grenade reward raise.
//
// One per scene that earns, spends or shows wallet values; the scene hands it to whoever
// needs it, and hands it the display it refreshes. Creation reads the spins; before the first
// frame it reloads the rest from the store and grants the 2 spins every wallet start adds. Held
// grenades come from "PurchaseGrenade" alone: the running total is never added again, so grenades
// do not multiply across scene loads. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class KeyValueStore;
}

class WalletDisplay;

class Wallet : public fo::Component {
public:
    // Coins a non-rewarded grenade or health-box purchase charges per item, whatever price
    // the caller showed.
    static constexpr float kItemPrice = 100.0f;
    // Spins every wallet start adds.
    static constexpr int kSpinsPerStart = 2;

    // ---- coins ---------------------------------------------------------------------------
    float earned = 0.0f;     // coins earned since this wallet was created (not saved)
    float balance = 0.0f;    // "TotalScore"
    float highScore = 0.0f;  // "HighScore"
    // ---- items ---------------------------------------------------------------------------
    int healthBoxes = 0;  // "HealthBoxes"
    int grenades = 0;     // "PurchaseGrenade"
    int spinTurns = 0;    // "TotalSpinTurns"
    // ---- set by the scene ----------------------------------------------------------------
    fo::Ref<WalletDisplay> display;  // optional: refreshed after coin and spin changes

    // ---- operations (amounts: int counts, float coins) -----------------------------------
    // Adds to `earned` and the balance; raises "HighScore" when `earned` passes it.
    void AddCoins(float amount);
    // Takes the coins when the balance covers them; true when taken. The display is
    // refreshed either way.
    bool SpendCoins(float amount);
    // Not rewarded: charges amount x 100 first and adds the boxes only when the charge was
    // taken (a refused charge changes nothing and is logged).
    void PurchaseHealthBoxes(int amount, bool rewarded);
    // A box picked up or granted; logs "TotalHealthPackets".
    void AddHealthBoxes(int amount);
    // Uses boxes when that many are held; otherwise nothing changes.
    void ConsumeHealthBoxes(int amount);
    // Not rewarded: charges amount x 100, and only when taken sets grenades to the stored
    // "PurchaseGrenade" + amount. Rewarded: in-memory count + amount. Saved either way.
    void PurchaseGrenades(int amount, bool rewarded);
    // Grenades := stored count - amount unless that goes below 0 (then stored count kept).
    void ConsumeGrenades(int amount);
    void AddSpinTurns(int amount);
    // No lower bound: callers spin only while a spin is held.
    void ConsumeSpinTurns(int amount);

    // True once the wallet has reloaded its values from the store (its start has run): only
    // then may others change it, or they would save the values of an empty wallet.
    bool IsLoaded() const { return loaded_; }

    std::string TypeName() const override { return "Wallet"; }

protected:
    void Awake() override;
    void Start() override;

private:
    fo::KeyValueStore& Store() const;
    void RefreshCoins() const;
    void RefreshSpins() const;

    bool loaded_ = false;
};
