#pragma once
// The kit's standard weapon order and a builder for weapon objects. Entry 0 is the kit's own
// first slot (owned from the start), entries 1..11 stand for the shop's weapon numbers and
// must name the same weapons as the shop's list, entry 12 is the hand grenade.

#include "platform/ui/ModelPart.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace fo {
class GameObject;
}

namespace fo::kit {

class Weapon;

enum class WeaponKind { Gun, Grenade, RocketLauncher, RemoteDetonator };

struct WeaponSettings {
    std::string name;
    WeaponKind kind = WeaponKind::Gun;
    bool automatic = true;
    float fireRate = 8.0f;
    int magazineSize = 30;
    int reserveAmmo = 90;
    int maxReserveAmmo = 270;
    float reloadTime = 1.5f;
    float damage = 20.0f;
    float range = 200.0f;
    float effectiveRange = 40.0f;  // how far automatic fire opens up on a target
    float spread = 0.5f;
    int pellets = 1;
    bool owned = false;
    std::string fireClip = "Gunshot";
    // How it looks in the hand, from the grip; empty: a plain shape for its kind. `muzzle` is
    // where its shots leave (from the grip too).
    std::vector<ModelPart> model;
    glm::vec3 muzzle{0.0f, 0.0f, 0.3f};
};

std::vector<WeaponSettings> StandardWeaponOrder();

// A child object named after the weapon with the weapon component of its kind, configured by
// the setup; its magazine starts full.
Weapon* AddWeapon(GameObject& parent, const WeaponSettings& setup);

}  // namespace fo::kit
