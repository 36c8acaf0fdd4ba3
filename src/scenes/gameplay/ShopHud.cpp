/*
 * Adds the shop's parts to a gameplay HUD that is already built: the grenade count, the ammo text,
 * and the no-network and short-of-funds dialogs. Running out of health boxes opens the
 * short-of-funds panel, and a grant from that panel refreshes the heal and grenade counts. The
 * back-key pause, the weapon inventory and the heal control are found by type at build time, so
 * they have to exist before this runs. Callbacks hold Refs and check them, since their targets may
 * be destroyed first.
 */
#include "scenes/gameplay/ShopHud.h"

#include "core/Wallet.h"
#include "flow/BackKeyPause.h"
#include "flow/BackKeyScreens.h"
#include "flow/ConnectivityCheck.h"
#include "missions/HealButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/ShortOfFundsBuilder.h"
#include "scenes/gameplay/GameplayHud.h"
#include "scenes/menu/MenuPanels.h"
#include "shop/AmmoLabel.h"
#include "shop/GrenadeCounter.h"
#include "shop/ShopContent.h"
#include "shop/ShortOfFundsPanel.h"

using fo::Anchor;

namespace {

GrenadeCounter* BuildGrenadeCounter(fo::Engine& e, const GameplayHud& hud, Wallet& wallet) {
    fo::GameObject* button = hud.gamePlayPanel->FindChild("GrenadeButton");
    // With no grenade button the count goes straight onto the in-play panel, so the counter always
    // has a label.
    fo::GameObject* parent = button ? button : hud.gamePlayPanel;
    fo::Text* label =
        fo::CreateText(*parent, "GrenadeCount", "0", Anchor::TopRight, {0, 0}, {60, 50});
    // Taps on the number pass through to the button beneath it.
    label->raycastTarget = false;
    label->color = fo::Color::White();  // light on the dark button, as the heal count
    label->gameObject().SetTag(GrenadeCounter::kLabelTag);
    auto* counter = e.CreateObject("GrenadCount")->AddComponent<GrenadeCounter>();
    // Kept as a raw pointer: the wallet has to outlive the counter.
    counter->wallet = &wallet;
    counter->label = label;
    counter->inventory = e.FindObjectOfType<fo::kit::WeaponInventory>();
    return counter;
}

// The short-of-funds and no-network dialogs open over play: the level is not in play under
// them, and the back key closes them, above every screen of the level.
void AddDialogsOverPlay(fo::Engine& e, fo::GameObject* shortOfFunds, fo::GameObject* noNetwork) {
    // If there is no pause component, the dialogs are still added to the back key's list below.
    if (auto* play = e.FindObjectOfType<BackKeyPause>()) {
        play->screensOverPlay.emplace_back(shortOfFunds);
        play->screensOverPlay.emplace_back(noNetwork);
    }
    auto* dialogs = e.CreateObject("LevelDialogsBackKey")->AddComponent<BackKeyScreens>();
    dialogs->baseHeight = fo::touch::back_layer::kScene + 100;
    dialogs->Add("short of funds", shortOfFunds);
    dialogs->Add("no network", noNetwork);
}

}  // namespace

// Needs both the in-play panel and the canvas; if either is null it logs and builds nothing.
void BuildShopHud(fo::Engine& e, const GameplayHud& hud, Wallet& wallet) {
    if (!hud.gamePlayPanel || !hud.canvas) {
        fo::Log::Error("gameplay scene: no in-play panel; the shop parts are not built");
        return;
    }
    GrenadeCounter* counter = BuildGrenadeCounter(e, hud, wallet);
    // Under the fire buttons, clear of the use button beside them.
    fo::Text* ammo = fo::CreateText(*hud.gamePlayPanel, "AmmoText", "", Anchor::BottomRight,
                                    {-80, 40}, {500, 70});
    ammo->alignment = fo::TextAnchor::MiddleCenter;
    ammo->color = fo::Color::White();
    ammo->raycastTarget = false;
    ammo->gameObject().AddComponent<AmmoLabel>()->label = ammo;

    const ShopContent* content = e.services().Get<ShopContent>();
    // Copied by value, with default grants when no shop content is provided, so the panel can be
    // built either way.
    const RewardedGrants grants = content ? content->rewarded : RewardedGrants{};
    if (!content) {
        fo::Log::Warning(
            "gameplay scene: no ShopContent provided; rewarded videos grant the defaults");
    }
    fo::GameObject& canvas = hud.canvas->gameObject();
    PlaceholderView noNetwork = BuildNoNetworkPanel(canvas);
    // Created before the short-of-funds panel, which takes it as an argument.
    auto* check = e.CreateObject("Check_InternetStatus")->AddComponent<ConnectivityCheck>();
    check->noNetworkPanel = noNetwork.panel;
    fo::Ref<ConnectivityCheck> checkRef(check);
    noNetwork.close->onClick.AddListener([checkRef] {
        if (ConnectivityCheck* c = checkRef.Get()) {
            c->CloseNoNetworkPanel();
        }
    });
    ShortOfFundsPanel* panel = BuildShortOfFundsPanel(e, canvas, wallet, grants, check);
    AddDialogsOverPlay(e, panel->thisPanel.Get(), noNetwork.panel);

    fo::Ref<ShortOfFundsPanel> panelRef(panel);
    fo::Ref<GrenadeCounter> counterRef(counter);
    HealButton* heal = e.FindObjectOfType<HealButton>(true);
    fo::Ref<HealButton> healRef(heal);
    // A missing heal control costs only this offer: healRef stays empty and the grant callback
    // below skips it.
    if (heal) {
        heal->shortOfHealthBoxes = [panelRef] {
            if (ShortOfFundsPanel* p = panelRef.Get()) {
                p->Open(ShortItem::Health);
            }
        };
    } else {
        fo::Log::Error("gameplay scene: no heal control; its short-of-funds offer is not wired");
    }
    // Both counts are refreshed after any grant, because the callback is not told which item was
    // given.
    panel->onGranted = [healRef, counterRef] {
        if (HealButton* h = healRef.Get()) {
            h->RefreshCount();
        }
        if (GrenadeCounter* c = counterRef.Get()) {
            c->UpdateGrenadeCount();
        }
    };
}
