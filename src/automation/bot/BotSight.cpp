/*
 * Lists the enemies a player could see this frame by passing each candidate through three tests:
 * range, screen and walls. SeeEnemies gathers living soldiers from the registry and active objects
 * tagged "Heli", and one shared lambda judges both. Distance and the wall ray start at the
 * player's aim origin, while the screen test uses the camera. The results hold plain pointers to
 * game objects, so they are meant for use while those objects exist.
 */
#include "automation/bot/BotSight.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/player/Player.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace fo::automation {
namespace {

// Added to a soldier's position to get the point that is tested and aimed at.
constexpr float kChestHeight = 1.3f;
// What a player still makes out: a soldier farther than this is a speck.
constexpr float kSightRange = 120.0f;

bool InView(const Camera& camera, glm::vec2 screen, glm::vec3 point) {
    // The depth test is needed besides the screen edges, since a point behind the camera can still
    // project inside them.
    const glm::vec3 p = camera.WorldToScreenPoint(point, screen);
    return p.z > 0.1f && p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y;
}

}  // namespace

bool InPlainSight(Engine& engine, glm::vec3 eye, glm::vec3 point) {
    auto* physics = engine.services().Get<PhysicsWorld>();
    if (!physics) {
        return false;
    }
    const glm::vec3 to = point - eye;
    const float distance = glm::length(to);
    // Keeps the ray below at least 0.1 long and avoids dividing by a zero distance.
    if (distance < 0.6f) {
        return true;
    }
    const LayerMask walls = MaskOf(Layer::kDefault) | MaskOf(Layer::kGround);
    // The ray stops 0.5 short, so a target 10 away is tested over 9.5 and a collider right at the
    // point does not count as a wall.
    return !physics->Raycast(eye, to / distance, distance - 0.5f, walls).has_value();
}

void SeeEnemies(Engine& engine, const kit::Player& player, std::vector<SeenEnemy>& out) {
    out.clear();
    const Camera* camera = player.camera.Get();
    const UiSystem* ui = engine.services().Get<UiSystem>();
    if (!camera || !ui) {
        return;
    }
    const glm::vec2 screen = ui->screenSize();
    const glm::vec3 eye = player.AimOrigin();
    auto consider = [&](const GameObject& object, glm::vec3 point, bool aircraft) {
        const float distance = glm::distance(eye, point);
        // The raycast comes last, so it runs only for candidates that passed the cheaper tests.
        if (distance <= kSightRange && InView(*camera, screen, point) &&
            InPlainSight(engine, eye, point)) {
            out.push_back({&object, point, distance, aircraft});
        }
    };
    if (auto* registry = kit::EnemyRegistry::Find(engine)) {
        for (kit::Soldier* soldier : registry->Soldiers()) {
            const GameObject& object = soldier->gameObject();
            if (!soldier->IsDead() && object.activeInHierarchy()) {
                consider(object, object.transform().Position() + glm::vec3(0, kChestHeight, 0),
                         false);
            }
        }
    }
    for (GameObject* aircraft : engine.FindGameObjectsWithTag("Heli")) {
        if (aircraft->activeInHierarchy()) {
            consider(*aircraft, aircraft->transform().Position(), true);
        }
    }
    // Sorting waits until both loops are done, so soldiers and aircraft share one order; equal
    // distances come in no fixed order.
    std::sort(out.begin(), out.end(),
              [](const SeenEnemy& a, const SeenEnemy& b) { return a.distance < b.distance; });
}

}  // namespace fo::automation
