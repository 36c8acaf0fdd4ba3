/*
 * Creates a level's soldiers and barrels under its content root and connects deaths to the kill
 * counter. BuildLevelEnemies takes each soldier's settings from SoldierWeaponSettings and returns
 * the soldiers, so that the caller can pass each to BindSoldierDeath; building alone binds
 * nothing.
 */
#include "missions/LevelSoldiers.h"

#include "missions/KillCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/world/WorldPropFactory.h"

#include <fmt/format.h>

// Each case overrides only some of the kit's defaults; the machine gun, for one, keeps the default
// sightRange and fieldOfView.
fo::kit::SoldierSettings SoldierWeaponSettings(SoldierWeapon weapon) {
    fo::kit::SoldierSettings settings;
    switch (weapon) {
        case SoldierWeapon::Rifle:
            break;  // the kit's standard soldier
        case SoldierWeapon::SMG:
            settings.fireInterval = 0.5f;
            settings.hitChance = 0.35f;
            settings.attackRange = 12.0f;
            settings.sightRange = 25.0f;
            settings.weaponSize = {0.06f, 0.13f, 0.5f};
            break;
        case SoldierWeapon::Sniper:
            settings.fireInterval = 2.5f;
            settings.hitChance = 0.8f;
            settings.attackRange = 35.0f;
            settings.sightRange = 45.0f;
            settings.fieldOfView = 90.0f;
            settings.uniform = fo::Color::Rgba8(70, 70, 58);
            settings.weaponSize = {0.06f, 0.09f, 1.15f};
            break;
        case SoldierWeapon::MachineGun:
            settings.fireInterval = 0.3f;
            settings.hitChance = 0.25f;
            settings.attackRange = 20.0f;
            settings.walkSpeed = 1.2f;
            settings.runSpeed = 2.8f;
            settings.hitPoints = 140.0f;
            settings.uniform = fo::Color::Rgba8(60, 66, 48);
            settings.weaponSize = {0.11f, 0.15f, 1.0f};
            break;
    }
    return settings;
}

std::vector<fo::kit::Soldier*> BuildLevelEnemies(fo::Engine& engine, const LevelContent& level,
                                                 fo::GameObject& root) {
    std::vector<fo::kit::Soldier*> soldiers;
    int number = 0;
    for (const SoldierContent& content : level.soldiers) {
        fo::GameObject* object =
            fo::kit::SoldierFactory::Build(engine, SoldierWeaponSettings(content.weapon), &root,
                                           fmt::format("Soldier_{}", ++number), content.position);
        // Build is given only a position, so the facing is set afterwards, relative to the root.
        object->transform().SetLocalEulerAngles({0.0f, content.yaw, 0.0f});
        auto* soldier = object->GetComponent<fo::kit::Soldier>();
        for (const glm::vec3& point : content.patrol) {
            // Converted once, with the root's transform at this moment: for an unrotated, unscaled
            // root at (10, 0, 5), point (1, 0, 2) is stored as (11, 0, 7). Moving the root later
            // would not move the stored points.
            soldier->patrolPoints.push_back(root.transform().TransformPoint(point));
        }
        soldiers.push_back(soldier);
    }
    // Barrels get their own numbering from 1. They are not in the returned list.
    number = 0;
    for (const glm::vec3& position : level.barrels) {
        fo::GameObject* barrel = fo::kit::WorldPropFactory::BuildBarrel(
            engine, {}, &root, fmt::format("Barrel_{}", ++number));
        barrel->transform().SetLocalPosition(position);
    }
    return soldiers;
}

// Call it once per soldier: a second binding would count the same death twice. If the counter's
// total is 4 and only 3 deaths are reported, enemiesLeft stays at 1 and the level does not move
// on.
void BindSoldierDeath(fo::kit::Soldier& soldier, KillCounter& counter) {
    // The listener holds a Ref, not the reference parameter, so it can detect a counter that no
    // longer exists.
    soldier.onDeath.AddListener([target = fo::Ref<KillCounter>(&counter)] {
        if (KillCounter* live = target.Get()) {
            live->OnEnemyDown();
            return;
        }
        fo::Log::Error("soldier death: its KillCounter is gone; kill not counted");
    });
}
