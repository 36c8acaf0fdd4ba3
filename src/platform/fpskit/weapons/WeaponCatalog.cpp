/*
 * Holds the table of standard weapon settings and turns a settings entry into a child object with
 * the matching weapon component. Small helpers fill the records, and whatever they leave alone
 * keeps the defaults of WeaponSettings. StandardWeaponOrder builds a new list on each call, so
 * changing a returned list does not affect later ones. AddWeapon then copies the values onto the
 * component it creates and has the look built from the same entry.
 */
#include "platform/fpskit/weapons/WeaponCatalog.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/weapons/GrenadeWeapon.h"
#include "platform/fpskit/weapons/RemoteDetonator.h"
#include "platform/fpskit/weapons/RocketLauncher.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponLooks.h"

namespace fo::kit {
namespace {

WeaponSettings Gun(std::string name, bool automatic, float rate, int magazine, int reserve,
                   float damage, float spread, float reload) {
    WeaponSettings setup;
    setup.name = std::move(name);
    setup.automatic = automatic;
    setup.fireRate = rate;
    setup.magazineSize = magazine;
    setup.reserveAmmo = reserve;
    // The reserve cap follows from the starting reserve: the Sidearm starts with 48 rounds and can
    // hold 144.
    setup.maxReserveAmmo = reserve * 3;
    setup.damage = damage;
    setup.spread = spread;
    setup.reloadTime = reload;
    return setup;
}

WeaponSettings Shotgun(std::string name, bool automatic, float rate) {
    // Damage is per pellet, so a round whose 8 pellets all hit deals 8 x 12 = 96.
    WeaponSettings setup = Gun(std::move(name), automatic, rate, 8, 32, 12.0f, 4.0f, 2.0f);
    setup.pellets = 8;
    setup.range = 40.0f;
    setup.fireClip = "ShotgunBlast";
    return setup;
}

// The gun numbers stay at their defaults here, and AddWeapon does not copy them for these kinds.
WeaponSettings Special(std::string name, WeaponKind kind) {
    WeaponSettings setup;
    setup.name = std::move(name);
    setup.kind = kind;
    return setup;
}

}  // namespace

std::vector<WeaponSettings> StandardWeaponOrder() {
    std::vector<WeaponSettings> order = {
        Gun("Sidearm", false, 4.0f, 12, 48, 18.0f, 0.8f, 1.2f),
        Gun("Pistol", false, 5.0f, 15, 60, 22.0f, 0.6f, 1.2f),
        Gun("SMG", true, 12.0f, 30, 120, 14.0f, 1.5f, 1.5f),
        Shotgun("Shotgun", false, 1.2f),
        Gun("AssaultRifle", true, 9.0f, 30, 120, 24.0f, 0.8f, 1.8f),
        Gun("Carbine", true, 10.0f, 30, 120, 26.0f, 0.7f, 1.7f),
        Gun("BattleRifle", true, 7.0f, 20, 80, 34.0f, 0.6f, 2.0f),
        Gun("SniperRifle", false, 1.0f, 5, 25, 120.0f, 0.0f, 2.5f),
        Gun("MachineGun", true, 14.0f, 100, 200, 22.0f, 1.8f, 3.0f),
        Shotgun("CombatShotgun", true, 3.0f),
        Special("RPG", WeaponKind::RocketLauncher),
        Special("Remote", WeaponKind::RemoteDetonator),
        Special("Grenade", WeaponKind::Grenade),
    };
    // Ownership is set by position: 0 is the Sidearm and 12 the Grenade. A row inserted above
    // would shift these and the shop numbers 1 to 11.
    order[0].owned = true;
    order[12].owned = true;
    return order;
}

Weapon* AddWeapon(GameObject& parent, const WeaponSettings& setup) {
    GameObject* object = parent.engine().CreateObject(setup.name, &parent);
    Weapon* weapon = nullptr;
    // Every kind needs a case that sets the pointer, because the shared lines after the switch
    // dereference it.
    switch (setup.kind) {
        case WeaponKind::Grenade:
            weapon = object->AddComponent<GrenadeWeapon>();
            break;
        case WeaponKind::RocketLauncher:
            weapon = object->AddComponent<RocketLauncher>();
            break;
        case WeaponKind::RemoteDetonator:
            weapon = object->AddComponent<RemoteDetonator>();
            break;
        case WeaponKind::Gun:
            weapon = object->AddComponent<Weapon>();
            weapon->automatic = setup.automatic;
            weapon->fireRate = setup.fireRate;
            weapon->magazineSize = setup.magazineSize;
            // The settings have no separate loaded count, so the magazine starts at its full size:
            // an AssaultRifle begins with 30 + 120 = 150 rounds.
            weapon->ammoInMagazine = setup.magazineSize;
            weapon->reserveAmmo = setup.reserveAmmo;
            weapon->maxReserveAmmo = setup.maxReserveAmmo;
            weapon->reloadTime = setup.reloadTime;
            weapon->damage = setup.damage;
            weapon->range = setup.range;
            weapon->spread = setup.spread;
            weapon->pellets = setup.pellets;
            weapon->fireClip = setup.fireClip;
            break;
    }
    AddWeaponLook(*object, setup);
    // These fields apply to every kind, including those that skip the gun numbers.
    weapon->weaponName = setup.name;
    weapon->owned = setup.owned;
    weapon->effectiveRange = setup.effectiveRange;
    return weapon;
}

}  // namespace fo::kit
