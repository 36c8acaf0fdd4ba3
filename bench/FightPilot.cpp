/*
 * Plays the level by steering the player through the same touch axis and aim calls each step. A
 * step tops up health, picks the nearest enemy, then either stands and aims at it or walks towards
 * it. Nothing here pulls a trigger; the pilot only aims. The health reading carries over from one
 * step to the next, so steps are meant to alternate with engine frames.
 */
#include "FightPilot.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/player/Player.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"

#include <limits>

namespace {

// Close enough that the soldiers, who see 30 to 45 m and shoot from 18 m, answer.
constexpr float kEngageRange = 20.0f;
constexpr float kChestHeight = 1.3f;
// Below this the pilot heals the player to full, counting the loss, so one run can time a
// whole minute of fighting.
constexpr float kHealBelow = 25.0f;

}  // namespace

// False means there is nothing to fight: no living player, or no target left. The frame harness
// takes that as its cue to restart the level.
bool FightPilot::Step() {
    auto* player = engine_.FindObjectOfType<fo::kit::Player>();
    if (!player || player->dead()) {
        return false;
    }
    // Runs before the target search, so damage is counted even on a step that finds no enemy.
    KeepAlive(*player);
    const glm::vec3 position = player->transform().Position();
    fo::GameObject* target = NearestTarget(position);
    if (!target) {
        SetStick(0.0f);
        return false;
    }
    const glm::vec3 aimPoint = target->transform().Position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    const glm::vec3 eye = player->AimOrigin();
    if (glm::distance(eye, aimPoint) <= kEngageRange && InPlainSight(eye, aimPoint)) {
        SetStick(0.0f);
        player->AimAt(aimPoint);
    } else {
        WalkTowards(*player, target->transform().Position());
    }
    return true;
}

fo::GameObject* FightPilot::NearestTarget(const glm::vec3& from) const {
    fo::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    auto consider = [&](fo::GameObject& object) {
        const float d = glm::distance(from, object.transform().Position());
        if (d < best) {
            best = d;
            nearest = &object;
        }
    };
    if (auto* registry = fo::kit::EnemyRegistry::Find(engine_)) {
        for (fo::kit::Soldier* soldier : registry->Soldiers()) {
            if (!soldier->IsDead() && soldier->gameObject().activeInHierarchy()) {
                consider(soldier->gameObject());
            }
        }
    }
    // Objects tagged Heli count only once no living, active soldier remains, however close they
    // are.
    if (!nearest) {
        for (fo::GameObject* aircraft : engine_.FindGameObjectsWithTag("Heli")) {
            if (aircraft->activeInHierarchy()) {
                consider(*aircraft);
            }
        }
    }
    return nearest;
}

bool FightPilot::InPlainSight(const glm::vec3& eye, const glm::vec3& point) const {
    auto* physics = engine_.services().Get<fo::PhysicsWorld>();
    if (!physics) {
        return true;
    }
    const glm::vec3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    // The ray stops half a metre short, so at 10 m it tests 9.5 m and a surface right at the
    // target does not block the view. Only the default layer is tested.
    const auto wall =
        physics->Raycast(eye, toPoint / distance, distance - 0.5f, fo::MaskOf(fo::Layer::kDefault));
    return !wall.has_value();
}

// Faces the next corner of the mesh's path and pushes the stick forward; straight at the goal
// when the mesh has no path.
void FightPilot::WalkTowards(fo::kit::Player& player, const glm::vec3& goal) {
    const glm::vec3 position = player.transform().Position();
    glm::vec3 next = goal;
    if (auto* mesh = engine_.services().Get<fo::NavMesh>()) {
        mesh->CalculatePath(position, goal, corners_);
        for (const glm::vec3& corner : corners_) {
            // Measured on the ground plane, ignoring height. Corners underfoot are skipped because
            // they give no useful heading; if all are that near, the goal itself stays the
            // heading.
            if (glm::distance(glm::vec2(corner.x, corner.z), glm::vec2(position.x, position.z)) >
                0.75f) {
                next = corner;
                break;
            }
        }
    }
    // Aiming at eye height keeps the view level while walking.
    player.AimAt(glm::vec3(next.x, player.AimOrigin().y, next.z));
    SetStick(1.0f);
}

void FightPilot::SetStick(float forward) {
    if (auto* input = fo::touch::TouchInput::Find(engine_)) {
        input->SetAxis(fo::touch::kJoystickMoveY, forward);
    }
}

void FightPilot::KeepAlive(fo::kit::Player& player) {
    // A negative reading means none has been taken yet, so the first call counts no loss. Later,
    // 60 falling to 45 adds 15.
    if (lastHitPoints_ >= 0.0f && player.hitPoints < lastHitPoints_) {
        healthLost_ += lastHitPoints_ - player.hitPoints;
    }
    if (player.hitPoints < kHealBelow) {
        player.Heal(player.maxHitPoints);
    }
    // Stored after any heal, so the next loss is measured from the refilled value.
    lastHitPoints_ = player.hitPoints;
}
