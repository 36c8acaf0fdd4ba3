#include "flow/KitEventBindings.h"

#include "core/Wallet.h"
#include "flow/AdCalls.h"
#include "flow/LevelController.h"
#include "missions/KillCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/RocketLauncher.h"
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
        Through(LevelController::share, "LevelController.share",
                [](LevelController& ui) { ui.LevelFailMethod(); });
    });
    events->requestInterstitial.AddListener([e] {
        WithAds(*e, "KitEventBindings", [](AdManager& ads) { ads.RequestInterstitial(); });
    });
    events->mineExploded.AddListener([] {
        Through(LevelController::share, "LevelController.share",
                [](LevelController& ui) { ui.MineExploded = true; });
    });
    events->healthPickupTaken.AddListener([](bool healed) {
        if (!healed) {
            Through(Wallet::Instance, "Wallet.Instance", [](Wallet& w) { w.pickhealthBox(1); });
        }
    });
    fo::Ref<KitEventBindings> self(this);
    events->grenadeThrown.AddListener([self] {
        if (self) {
            self->SpendGrenade();
        }
    });
    BindRocketAmmunition();
    events->headShot.AddListener([](fo::kit::Soldier&) {
        Through(KillCounter::_instance, "KillCounter._instance",
                [](KillCounter& c) { c.HeadShotsInc(); });
    });
    events->explosionHitEnemy.AddListener([](const std::string& source, fo::Collider&) {
        if (source == "Grenade(Clone)") {
            Through(KillCounter::_instance, "KillCounter._instance",
                    [](KillCounter& c) { c.GrenadeKillInc(); });
        }
    });
    RefreshGrenadeAmmo();
}

void KitEventBindings::SpendGrenade() {
    Through(Wallet::Instance, "Wallet.Instance", [](Wallet& w) { w.ConsumeGernades(1); });
    RefreshGrenadeAmmo();
}

// Rockets are the wallet's grenades: the launcher counts and spends them through the wallet.
void KitEventBindings::BindRocketAmmunition() {
    fo::kit::Player* player = engine().FindObjectOfType<fo::kit::Player>();
    fo::kit::WeaponInventory* inventory = player ? player->inventory() : nullptr;
    fo::kit::RocketLauncher* launcher = inventory ? inventory->rocketLauncher() : nullptr;
    if (!launcher) {
        return;
    }
    fo::Ref<KitEventBindings> self(this);
    launcher->ammoSupply.count = [] {
        Wallet* wallet = Wallet::Instance.Get();
        return wallet ? wallet->TotalGernade : 0;
    };
    launcher->ammoSupply.takeOne = [self] {
        Wallet* wallet = Wallet::Instance.Get();
        if (!self || !wallet || wallet->TotalGernade <= 0) {
            return false;
        }
        self->SpendGrenade();
        return true;
    };
}

// Grenades are the wallet's; the kit's grenade weapon only mirrors them.
void KitEventBindings::RefreshGrenadeAmmo() {
    fo::kit::Player* player = engine().FindObjectOfType<fo::kit::Player>();
    fo::kit::WeaponInventory* inventory = player ? player->inventory() : nullptr;
    fo::kit::GrenadeWeapon* grenades = inventory ? inventory->grenadeWeapon() : nullptr;
    if (grenades) {
        Through(Wallet::Instance, "Wallet.Instance",
                [grenades](Wallet& w) { grenades->SetAmmo(w.TotalGernade); });
    }
}
