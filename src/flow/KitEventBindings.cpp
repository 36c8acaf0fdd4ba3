/*
 * Connects the kit's events to the level run: failure, mines, pickups, kills and grenades. Start
 * needs the run handed in beforehand and does the binding. The wallet owns the grenade count, so
 * throws and rockets both go through SpendGrenade, which then copies the new count to the kit's
 * weapon.
 */
#include "flow/KitEventBindings.h"

#include "core/Wallet.h"
#include "flow/AdCalls.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/RocketLauncher.h"
#include "platform/fpskit/weapons/WeaponInventory.h"

namespace {

// Resolves the reference at the moment of the event, so a target that is absent costs one logged
// event and no crash.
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
    // Both checks come before the first AddListener, so a failed start leaves nothing half bound.
    if (!run_) {
        fo::Log::Error("KitEventBindings: no level run; nothing is bound");
        return;
    }
    // Listeners hold the run and the engine: both live as long as this scene.
    fo::Engine* e = &engine();
    // The listeners' copies of the shared pointer keep the run alive even if this component lets
    // go of it.
    const std::shared_ptr<LevelRun> run = run_;
    events->deathFadeFinished.AddListener(
        [run] { CallHook(run->levelFailed, "KitEventBindings", "level-failed"); });
    events->requestInterstitial.AddListener([e] {
        WithAds(*e, "KitEventBindings", [](AdManager& ads) { ads.RequestInterstitial(); });
    });
    events->mineExploded.AddListener([run] { run->mineExploded = true; });
    events->healthPickupTaken.AddListener([run](bool healed) {
        // A pickup that healed nobody is banked as a health box in the wallet.
        if (!healed) {
            Through(run->wallet, "the run's wallet", [](Wallet& w) { w.AddHealthBoxes(1); });
        }
    });
    // Held as a Ref and tested at each throw, since the event may fire after this component is
    // gone.
    fo::Ref<KitEventBindings> self(this);
    events->grenadeThrown.AddListener([self] {
        if (self) {
            self->SpendGrenade();
        }
    });
    BindRocketAmmunition();
    events->headShot.AddListener([run](fo::kit::Soldier&) {
        Through(run->killCounter, "the run's kill counter", [](KillCounter& c) { c.OnHeadShot(); });
    });
    events->explosionHitEnemy.AddListener([run](const std::string& source, fo::Collider&) {
        // The match is on the exact name, so explosions from other sources add no grenade kill.
        if (source == "Grenade(Clone)") {
            Through(run->killCounter, "the run's kill counter",
                    [](KillCounter& c) { c.OnGrenadeKill(); });
        }
    });
    // The weapon has to start with the wallet's count, before any throw has refreshed it.
    RefreshGrenadeAmmo();
}

void KitEventBindings::SpendGrenade() {
    Through(run_->wallet, "the run's wallet", [](Wallet& w) { w.ConsumeGrenades(1); });
    // Comes after the spending, otherwise the weapon would show the old count.
    RefreshGrenadeAmmo();
}

// Rockets are the wallet's grenades: the launcher counts and spends them through the wallet.
void KitEventBindings::BindRocketAmmunition() {
    fo::kit::Player* player = engine().FindObjectOfType<fo::kit::Player>();
    fo::kit::WeaponInventory* inventory = player ? player->inventory() : nullptr;
    fo::kit::RocketLauncher* launcher = inventory ? inventory->rocketLauncher() : nullptr;
    // No launcher is no error: Start carries on with its other bindings.
    if (!launcher) {
        return;
    }
    fo::Ref<KitEventBindings> self(this);
    // Copied once at binding, unlike the listeners above, which read the run's wallet at each
    // event.
    fo::Ref<Wallet> wallet = run_->wallet;
    launcher->ammoSupply.count = [wallet] { return wallet ? wallet->grenades : 0; };
    launcher->ammoSupply.takeOne = [self, wallet] {
        // The result tells the launcher whether a rocket was paid for. With one grenade left the
        // first call spends it and returns true; the next finds 0 and returns false.
        if (!self || !wallet || wallet->grenades <= 0) {
            return false;
        }
        self->SpendGrenade();
        return true;
    };
}

// Grenades are the wallet's; the kit's grenade weapon only mirrors them.
void KitEventBindings::RefreshGrenadeAmmo() {
    // Looked up at each refresh, so a player or weapon that appears later is still found.
    fo::kit::Player* player = engine().FindObjectOfType<fo::kit::Player>();
    fo::kit::WeaponInventory* inventory = player ? player->inventory() : nullptr;
    fo::kit::GrenadeWeapon* grenades = inventory ? inventory->grenadeWeapon() : nullptr;
    if (grenades) {
        Through(run_->wallet, "the run's wallet",
                [grenades](Wallet& w) { grenades->SetAmmo(w.grenades); });
    }
}
