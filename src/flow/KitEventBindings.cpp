#include "flow/KitEventBindings.h"

#include "core/Data_Store.h"
#include "flow/AdCalls.h"
#include "flow/GamePlay_UI.h"
#include "missions/Enemy_Counting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

namespace {

template <typename T, typename Call>
void Through(const fo::Ref<T>& ref, const char* name, Call&& call) {
    if (T* target = ref.Get()) {
        call(*target);
    } else {
        fo::Log::Errorf("KitEventBindings: {} is not set; the kit event is dropped", name);
    }
}

}  // namespace

void KitEventBindings::Start() {
    fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine());
    if (!events) {
        fo::Log::Error("KitEventBindings: the scene holds no KitEvents; nothing is bound");
        return;
    }
    // Listeners capture nothing but the engine: both sides live and die with this scene.
    fo::Engine* e = &engine();
    events->deathFadeFinished.AddListener([] {
        Through(GamePlay_UI::share, "GamePlay_UI.share",
                [](GamePlay_UI& ui) { ui.LevelFailMethod(); });
    });
    events->requestInterstitial.AddListener([e] {
        WithAds(*e, "KitEventBindings", [](AdManager& ads) { ads.RequestInterstitial(); });
    });
    events->mineExploded.AddListener([] {
        Through(GamePlay_UI::share, "GamePlay_UI.share",
                [](GamePlay_UI& ui) { ui.MineExploded = true; });
    });
    events->healthPickupTaken.AddListener([](bool healed) {
        if (!healed) {
            Through(Data_Store::Instance, "Data_Store.Instance",
                    [](Data_Store& w) { w.pickhealthBox(1); });
        }
    });
    fo::Ref<KitEventBindings> self(this);
    events->grenadeThrown.AddListener([self] {
        if (self) {
            self->SpendGrenade();
        }
    });
    events->rocketLaunched.AddListener([self] {
        if (self) {
            self->SpendGrenade();
        }
    });
    events->headShot.AddListener([](fo::kit::Soldier&) {
        Through(Enemy_Counting::_instance, "Enemy_Counting._instance",
                [](Enemy_Counting& c) { c.HeadShotsInc(); });
    });
    events->explosionHitEnemy.AddListener([](const std::string& source, fo::Collider&) {
        if (source == "Grenade(Clone)") {
            Through(Enemy_Counting::_instance, "Enemy_Counting._instance",
                    [](Enemy_Counting& c) { c.GrenadeKillInc(); });
        }
    });
    RefreshGrenadeAmmo();
}

void KitEventBindings::SpendGrenade() {
    Through(Data_Store::Instance, "Data_Store.Instance",
            [](Data_Store& w) { w.ConsumeGernades(1); });
    RefreshGrenadeAmmo();
}

// Grenades are the wallet's; the kit's grenade weapon (and the rockets) only mirror them.
void KitEventBindings::RefreshGrenadeAmmo() {
    fo::kit::Player* player = engine().FindObjectOfType<fo::kit::Player>();
    fo::kit::WeaponInventory* inventory = player ? player->inventory() : nullptr;
    fo::kit::GrenadeWeapon* grenades = inventory ? inventory->grenadeWeapon() : nullptr;
    if (grenades) {
        Through(Data_Store::Instance, "Data_Store.Instance",
                [grenades](Data_Store& w) { grenades->SetAmmo(w.TotalGernade); });
    }
}
