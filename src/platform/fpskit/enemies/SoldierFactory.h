#pragma once
// Builds a complete soldier, as the scenes and the "Soldier" template place it:
//
//   <name>            layer 13; Soldier, CharacterController (radius 0.3, height 1.5),
//                     Animator, AudioSource (shot sound "Gunshot")
//     Head            layer 13; SphereCollider r 0.15 at 1.68 m, BodyPart head x2.5 with
//                     the "HeadShot" sound; it rises above the capsule so aimed head shots
//                     reach it
//     Torso           layer 13; BoxCollider 0.7 x 0.7 x 0.66 from 0.8 to 1.5 m, BodyPart x1
//     Legs            layer 13; BoxCollider 0.66 x 0.8 x 0.66 from 0 to 0.8 m, BodyPart x0.6
//   (each part holds a "Look" child with its MeshRenderer; the torso also carries a rifle)
//
// The torso and legs boxes stand out of the capsule on every side, so bullets meet a body
// part before the capsule; a bullet that does reach the capsule hurts the Soldier directly.

#include "platform/ui/UiTypes.h"

#include <glm/vec3.hpp>

#include <string>

namespace fo {

class Engine;
class GameObject;

namespace kit {

struct SoldierSettings {
    float hitPoints = 100.0f;
    int faction = 2;  // 1 makes a friendly soldier
    float shotDamage = 9.0f;
    float hitChance = 0.5f;
    float fireInterval = 1.0f;
    float sightRange = 30.0f;
    float fieldOfView = 120.0f;
    float attackRange = 18.0f;
    float walkSpeed = 1.5f;
    float runSpeed = 3.5f;
    float removeDelay = 10.0f;
    Color uniform = Color::Rgba8(84, 96, 60);
    // The carried weapon's look (width, height, length in metres): a rifle by default.
    glm::vec3 weaponSize{0.07f, 0.1f, 0.8f};
};

namespace SoldierGeometry {
constexpr float kCapsuleRadius = 0.3f;
constexpr float kCapsuleHeight = 1.5f;
constexpr float kHeadHeight = 1.68f;
constexpr float kHeadRadius = 0.15f;
constexpr float kTorsoHeight = 1.15f;  // centre of the torso box
constexpr float kLegsHeight = 0.4f;    // centre of the legs box
constexpr float kHeadMultiplier = 2.5f;
constexpr float kTorsoMultiplier = 1.0f;
constexpr float kLegsMultiplier = 0.6f;
}  // namespace SoldierGeometry

class SoldierFactory {
public:
    static constexpr const char* kTemplateName = "Soldier";

    // A soldier standing at `position` (in `parent`'s space when given), facing +Z. It is
    // placed before its colliders join the physics world: a crowd built on one spot and moved
    // afterwards pairs every new collider with all the ones built before it. Clips come from
    // the ClipLibrary service when there is one.
    static GameObject* Build(Engine& engine, const SoldierSettings& settings = {},
                             GameObject* parent = nullptr, const std::string& name = "Soldier",
                             const glm::vec3& position = glm::vec3(0.0f));
    // Registers a template; engine.Instantiate(templateName, ...) then builds soldiers with
    // these settings, named "<templateName>(Clone)".
    static void Register(Engine& engine, const std::string& templateName = kTemplateName,
                         const SoldierSettings& settings = {});
};

}  // namespace kit
}  // namespace fo
