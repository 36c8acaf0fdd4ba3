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

WeaponSpec Gun(std::string name, bool automatic, float rate, int magazine, int reserve,
               float damage, float spread, float reload) {
    WeaponSpec spec;
    spec.name = std::move(name);
    spec.automatic = automatic;
    spec.fireRate = rate;
    spec.magazineSize = magazine;
    spec.reserveAmmo = reserve;
    spec.maxReserveAmmo = reserve * 3;
    spec.damage = damage;
    spec.spread = spread;
    spec.reloadTime = reload;
    return spec;
}

WeaponSpec Shotgun(std::string name, bool automatic, float rate) {
    WeaponSpec spec = Gun(std::move(name), automatic, rate, 8, 32, 12.0f, 4.0f, 2.0f);
    spec.pellets = 8;
    spec.range = 40.0f;
    spec.fireClip = "ShotgunBlast";
    return spec;
}

WeaponSpec Special(std::string name, WeaponKind kind) {
    WeaponSpec spec;
    spec.name = std::move(name);
    spec.kind = kind;
    return spec;
}

}  // namespace

std::vector<WeaponSpec> StandardWeaponOrder() {
    std::vector<WeaponSpec> order = {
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
    order[0].owned = true;
    order[12].owned = true;
    return order;
}

Weapon* AddWeapon(GameObject& parent, const WeaponSpec& spec) {
    GameObject* object = parent.engine().CreateObject(spec.name, &parent);
    Weapon* weapon = nullptr;
    switch (spec.kind) {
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
            weapon->automatic = spec.automatic;
            weapon->fireRate = spec.fireRate;
            weapon->magazineSize = spec.magazineSize;
            weapon->ammoInMagazine = spec.magazineSize;
            weapon->reserveAmmo = spec.reserveAmmo;
            weapon->maxReserveAmmo = spec.maxReserveAmmo;
            weapon->reloadTime = spec.reloadTime;
            weapon->damage = spec.damage;
            weapon->range = spec.range;
            weapon->spread = spec.spread;
            weapon->pellets = spec.pellets;
            weapon->fireClip = spec.fireClip;
            break;
    }
    AddWeaponLook(*object, spec.kind);
    weapon->weaponName = spec.name;
    weapon->owned = spec.owned;
    return weapon;
}

}  // namespace fo::kit
