/*
 * Assembles the player as one object tree and returns pointers to its parts: the root carries the
 * body, the eye hangs below it, and the weapons hang below the eye. That nesting matters later,
 * because each Weapon finds its owner by searching its parents for a Player and so reaches the
 * root.
 */
#include "platform/fpskit/player/PlayerRig.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/fpskit/player/FirstPersonMovement.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Camera.h"

namespace fo::kit {

PlayerRig BuildPlayerRig(Engine& engine, const PlayerRigOptions& options) {
    PlayerRig rig;
    rig.root = engine.CreateObject("Player");
    rig.root->SetTag("Player");
    rig.root->SetLayer(Layer::kPlayer);
    rig.root->transform().SetPosition(options.position);
    rig.root->transform().SetEulerAngles({0.0f, options.yaw, 0.0f});

    rig.controller = rig.root->AddComponent<CharacterController>();
    rig.controller->SetRadius(options.radius);
    rig.controller->SetHeight(options.height);

    GameObject* eye = engine.CreateObject("MainCamera", rig.root);
    eye->SetTag("MainCamera");
    eye->SetLayer(Layer::kPlayer);
    eye->transform().SetLocalPosition({0.0f, options.eyeHeight, 0.0f});
    rig.camera = eye->AddComponent<Camera>();

    GameObject* weapons = engine.CreateObject("Weapons", eye);
    weapons->SetLayer(Layer::kPlayer);
    rig.inventory = weapons->AddComponent<WeaponInventory>();
    // The chosen list is held by value, so the loop never depends on storage inside the stats
    // source.
    const std::vector<WeaponSettings> order =
        options.weaponStats ? options.weaponStats->WeaponOrder() : options.weapons;
    for (const WeaponSettings& setup : order) {
        Weapon* weapon = AddWeapon(*weapons, setup);
        // The default hitMask of Weapon leaves out this layer, so shots starting at the eye pass
        // through the rig's own objects.
        weapon->gameObject().SetLayer(Layer::kPlayer);
        rig.inventory->weaponOrder.emplace_back(weapon);
    }

    // Adding Player after the weapons works because Weapon::owner searches on every call and
    // caches nothing.
    rig.player = rig.root->AddComponent<Player>();
    rig.player->camera = rig.camera;
    rig.movement = rig.root->AddComponent<FirstPersonMovement>();
    return rig;
}

}  // namespace fo::kit
