/*
 * Settles a press from the player's hit points first and the wallet's box count second, then
 * redraws the label from the wallet. No count is cached here, so the label is as fresh as the last
 * RefreshCount. HealPlayer treats a missing wallet like an empty one.
 */
#include "missions/HealButton.h"

#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

constexpr const char* kHealthShortKey = "Health";
constexpr float kFullHealth = 100.0f;

}  // namespace

void HealButton::HealPlayer() {
    fo::kit::Player* player = _FPSPlayer.Get();
    if (!player) {
        fo::Log::Error("HealButton: no player handed in; nothing to heal");
        RefreshCount();
        return;
    }
    const float hp = player->hitPoints;
    // The two limits meet at 75: exactly 75 heals to 100, while 75.5 gets the note. At 0 hit
    // points neither branch runs, so no box is spent on a dead player.
    if (hp > kSufficientAbove) {
        ShowSufficientNote();
    } else if (hp != 0.0f && hp + kHealAmount <= kFullHealth) {
        Wallet* purse = wallet.Get();
        if (purse && purse->healthBoxes >= 1) {
            player->Heal(kHealAmount);
            purse->ConsumeHealthBoxes(1);
        } else {
            if (auto* store = engine().services().Get<fo::KeyValueStore>()) {
                store->SetInt(kHealthShortKey, 1);
            }
            if (shortOfHealthBoxes) {
                shortOfHealthBoxes();
            }
        }
    }
    RefreshCount();
}

void HealButton::PurchaseGrenade() {
    if (Wallet* purse = wallet.Get()) {
        purse->PurchaseGrenades(1, true);
    } else {
        fo::Log::Error("HealButton: no wallet handed in; no grenade granted");
    }
}

void HealButton::RefreshCount() {
    const Wallet* purse = wallet.Get();
    if (fo::Text* label = Healthcount.Get(); label && purse) {
        label->SetText(std::to_string(purse->healthBoxes));
    }
}

void HealButton::ShowSufficientNote() {
    fo::GameObject* note = sufficientHealth.Get();
    if (!note) {
        return;
    }
    note->SetActive(true);
    // Held as a Ref and looked up again later, since the note may be destroyed before the delay
    // ends.
    fo::Ref<fo::GameObject> shown(note);
    Invoke(
        "HideSufficientNote",
        [shown] {
            if (fo::GameObject* o = shown.Get()) {
                o->SetActive(false);
            }
        },
        kNoteSeconds);
}
