#pragma once
// The kit world of KitFixture plus what the enemy tests place in it: soldiers from the
// "Soldier" template and a stand-in player (tagged "Player", layer 8, a capsule controller)
// that records the damage it takes.

#include "platform/engine/Transform.h"
#include "platform/fpskit/KitFixture.h"
#include "platform/fpskit/enemies/BodyPart.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierFactory.h"
#include "platform/physics/CharacterController.h"

#include <glm/glm.hpp>

#include <string>

namespace fo::test {

class EnemyFixture : public KitFixture {
protected:
    // A soldier from the "Soldier" template (registered with `settings`) standing at `feet`,
    // turned `yaw` degrees from +Z.
    kit::Soldier* MakeSoldier(glm::vec3 feet, float yaw = 0.0f,
                              const kit::SoldierSettings& settings = SureShot()) {
        kit::SoldierFactory::Register(engine, kit::SoldierFactory::kTemplateName, settings);
        GameObject* root = engine.Instantiate(kit::SoldierFactory::kTemplateName,
                                              feet + glm::vec3(0.0f, 0.02f, 0.0f),
                                              Transform::QuatFromEuler({0.0f, yaw, 0.0f}));
        return root ? root->GetComponent<kit::Soldier>() : nullptr;
    }

    // Sure shots, so the damage a player takes can be counted exactly.
    static kit::SoldierSettings SureShot() {
        kit::SoldierSettings s;
        s.hitChance = 1.0f;
        return s;
    }

    // Stand-in player with its feet at `feet`.
    DamageTarget* MakePlayerTarget(glm::vec3 feet) {
        GameObject* player = engine.CreateObject("Player");
        player->SetTag("Player");
        player->SetLayer(Layer::kPlayer);
        player->transform().SetPosition(feet + glm::vec3(0.0f, 0.02f, 0.0f));
        auto* controller = player->AddComponent<CharacterController>();
        controller->SetRadius(0.4f);
        controller->SetHeight(1.8f);
        controller->SetCentre({0.0f, 0.9f, 0.0f});
        return player->AddComponent<DamageTarget>();
    }

    // A bullet of the player's from `attacker`.
    static kit::DamageInfo PlayerBullet(float amount, GameObject* attacker,
                                        kit::DamageKind kind = kit::DamageKind::Bullet) {
        kit::DamageInfo d;
        d.amount = amount;
        d.kind = kind;
        d.attacker = attacker;
        d.fromPlayer = true;
        d.sourceName = "Rifle";
        return d;
    }

    static kit::BodyPart* Part(kit::Soldier& soldier, const std::string& name) {
        GameObject* part = soldier.gameObject().FindChild(name);
        return part ? part->GetComponent<kit::BodyPart>() : nullptr;
    }

    static glm::vec3 FlatForward(const kit::Soldier& soldier) {
        glm::vec3 f = soldier.transform().Forward();
        f.y = 0.0f;
        return glm::normalize(f);
    }
};

}  // namespace fo::test
