#pragma once
// The level screen's health-box button: spends one stored health box to heal the player by
// 25, and its companion operation grants a grenade.
//
// HealPlayer: above 75 hit points the "health is sufficient" note shows for 2 s of game time
// and nothing is spent. Otherwise, when the player is alive and 25 more do not pass 100: with
// a box held, heal 25 and use the box; with none, store "Health" = 1 and open the
// short-of-funds offer (shortOfHealthBoxes). The count label is refreshed in every case.
//
// The scene hands in the player, the wallet, the label, the note and the offer hook.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>

class Wallet;

namespace fo {
class GameObject;
class Text;
namespace kit {
class Player;
}
}  // namespace fo

class HealButton : public fo::Component {
public:
    static constexpr float kHealAmount = 25.0f;
    static constexpr float kSufficientAbove = 75.0f;
    static constexpr double kNoteSeconds = 2.0;

    fo::Ref<fo::kit::Player> _FPSPlayer;
    fo::Ref<Wallet> wallet;
    fo::Ref<fo::Text> Healthcount;
    fo::Ref<fo::GameObject> sufficientHealth;
    // Opens the short-of-funds offer for health boxes.
    std::function<void()> shortOfHealthBoxes;

    void HealPlayer();
    void PurchaseGrenade();
    // Shows the wallet's health-box count on the label.
    void RefreshCount();

    std::string TypeName() const override { return "HealButton"; }

protected:
    // The wallet reloads from the store before the first frame: show the count again then.
    void OnEnable() override { RefreshCount(); }
    void Start() override { RefreshCount(); }

private:
    void ShowSufficientNote();
};
