/*
 * Plays the fighting part of a level without a person. EnterPlay goes through the briefing by
 * sending ordinary driver lines and leaves the level active; after that a caller repeats
 * FightPilot::Step, which tops up the player's health, picks a target and either aims at it or
 * walks towards it. Step advances no frames, so the caller has to do that between calls for the
 * aim and stick to take effect. Movement goes through the touch input's forward axis, while
 * turning is done by aiming the player directly.
 */
#include "automation/FightPilot.h"

#include "automation/Driver.h"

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
#include <sstream>

namespace fo::automation {
namespace {

// Close enough that the soldiers, who see 30 to 45 m and shoot from 18 m, answer.
constexpr float kEngageRange = 20.0f;
// Added to the height of a target's position, so that the aim and the sight ray go to its body and
// not to its origin.
constexpr float kChestHeight = 1.3f;
// Below this the pilot heals the player to full, counting the loss, so one run can time a
// whole minute of fighting.
constexpr float kHealBelow = 25.0f;

// One driver line; false, with the line and why, when it does not pass.
bool Drive(Driver& driver, const std::string& line, std::string* error) {
    // Splits on whitespace alone, without the script's quoting, so a word containing a space
    // cannot be sent this way.
    std::istringstream words(line);
    std::vector<std::string> split;
    for (std::string w; words >> w;) {
        split.push_back(w);
    }
    const Outcome outcome = driver.Execute(split);
    if (outcome.kind != Outcome::Kind::Ok) {
        *error = "\"" + line + "\" failed: " + outcome.message;
        return false;
    }
    return true;
}

}  // namespace

bool EnterPlay(Driver& driver, Engine& engine, std::string* error) {
    // The || makes the order strict: the button is pressed only once it has become active, within
    // the 10 second timeout. Drive has filled in *error on either failure.
    if (!Drive(driver, "wait-until active GamePlayCanvas/BriefingPanel/OkButton true 10", error) ||
        !Drive(driver, "press GamePlayCanvas/BriefingPanel/OkButton", error)) {
        return false;
    }
    engine.AdvanceFrames(1);
    GameObject* choice = engine.Find("GamePlayCanvas/FireModePanel");
    // The fire mode panel is optional: when it is absent or hidden the press is skipped and entry
    // goes on.
    if (choice && choice->activeInHierarchy() &&
        !Drive(driver, "press GamePlayCanvas/FireModePanel/AutomaticButton", error)) {
        return false;
    }
    engine.AdvanceFrames(2);
    GameObject* levels = engine.Find("Levels");
    if (!levels || !levels->activeInHierarchy()) {
        *error = "the level is not active after the briefing";
        return false;
    }
    return true;
}

// Returns false when there is no player, the player is dead or no target is left, so a caller can
// use it as a loop condition.
bool FightPilot::Step() {
    auto* player = engine_.FindObjectOfType<kit::Player>();
    if (!player || player->dead()) {
        return false;
    }
    // Runs before the target search so that damage is counted even on the step that finds nobody
    // left.
    KeepAlive(*player);
    const glm::vec3 position = player->transform().Position();
    GameObject* target = NearestTarget(position);
    if (!target) {
        SetStick(0.0f);
        return false;
    }
    const glm::vec3 aimPoint = target->transform().Position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    const glm::vec3 eye = player->AimOrigin();
    // The range is compared first, so no ray is cast for a distant target. Setting the stick to 0
    // undoes the 1 that an earlier WalkTowards may have set.
    if (glm::distance(eye, aimPoint) <= kEngageRange && InPlainSight(eye, aimPoint)) {
        SetStick(0.0f);
        player->AimAt(aimPoint);
    } else {
        WalkTowards(*player, target->transform().Position());
    }
    return true;
}

// Aircraft are considered only when no live, active soldier is found, so a soldier 200 m away is
// chosen over an aircraft at 10 m. On equal distances the first one met stays. Returns null when
// neither kind is there.
GameObject* FightPilot::NearestTarget(const glm::vec3& from) const {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    auto consider = [&](GameObject& object) {
        const float d = glm::distance(from, object.transform().Position());
        if (d < best) {
            best = d;
            nearest = &object;
        }
    };
    if (auto* registry = kit::EnemyRegistry::Find(engine_)) {
        for (kit::Soldier* soldier : registry->Soldiers()) {
            if (!soldier->IsDead() && soldier->gameObject().activeInHierarchy()) {
                consider(soldier->gameObject());
            }
        }
    }
    if (!nearest) {
        for (GameObject* aircraft : engine_.FindGameObjectsWithTag("Heli")) {
            if (aircraft->activeInHierarchy()) {
                consider(*aircraft);
            }
        }
    }
    return nearest;
}

bool FightPilot::InPlainSight(const glm::vec3& eye, const glm::vec3& point) const {
    auto* physics = engine_.services().Get<PhysicsWorld>();
    // With no physics world there are no walls to test against, so the target counts as visible.
    if (!physics) {
        return true;
    }
    const glm::vec3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    // The ray ends half a metre short of the point, so a target 10 m away is tested over 9.5 m and
    // a surface right beside it does not hide it. Only the default layer can block.
    const auto wall =
        physics->Raycast(eye, toPoint / distance, distance - 0.5f, MaskOf(Layer::kDefault));
    return !wall.has_value();
}

// Faces the next corner of the mesh's path and pushes the stick forward; straight at the goal
// when the mesh has no path.
void FightPilot::WalkTowards(kit::Player& player, const glm::vec3& goal) {
    const glm::vec3 position = player.transform().Position();
    glm::vec3 next = goal;
    if (auto* mesh = engine_.services().Get<NavMesh>()) {
        mesh->CalculatePath(position, goal, corners_);
        for (const glm::vec3& corner : corners_) {
            // Measured on the ground plane, ignoring height. Corners within 0.75 m count as
            // reached: with corners 0.2 m and 6 m away, the second is chosen. If none is farther
            // than that, next stays the goal.
            if (glm::distance(glm::vec2(corner.x, corner.z), glm::vec2(position.x, position.z)) >
                0.75f) {
                next = corner;
                break;
            }
        }
    }
    // Takes the height of the player's own aim origin, which keeps the view level while walking
    // whatever the corner's height.
    player.AimAt(glm::vec3(next.x, player.AimOrigin().y, next.z));
    SetStick(1.0f);
}

void FightPilot::SetStick(float forward) {
    if (auto* input = touch::TouchInput::Find(engine_)) {
        input->SetAxis(touch::kJoystickMoveY, forward);
    }
}

void FightPilot::KeepAlive(kit::Player& player) {
    // A negative lastHitPoints_ means there is no earlier reading to compare with. A drop from 100
    // to 40 adds 60 to healthLost_; a rise adds nothing.
    if (lastHitPoints_ >= 0.0f && player.hitPoints < lastHitPoints_) {
        healthLost_ += lastHitPoints_ - player.hitPoints;
    }
    if (player.hitPoints < kHealBelow) {
        player.Heal(player.maxHitPoints);
    }
    // Read after the heal, so the next step measures loss from the restored value. Counting has to
    // come before healing, or the heal would hide the damage.
    lastHitPoints_ = player.hitPoints;
}

}  // namespace fo::automation
