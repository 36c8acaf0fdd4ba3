/*
 * Assembles a soldier object from settings: a root with the movement capsule, animator and audio
 * source, and child objects that carry the hit colliders. Build runs in a fixed order, because the
 * look is attached to body parts found by name and the Soldier component looks up its sibling
 * components as it wakes. Register wraps Build in a template, so that later instances come out
 * with the same settings.
 */
#include "platform/fpskit/enemies/SoldierFactory.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/enemies/BodyPart.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierLook.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"

namespace fo::kit {
namespace {

using namespace SoldierGeometry;

// Null without a ClipLibrary; Soldier::Fire tests its shot clip before playing it, so such a
// soldier still shoots, only silently.
AudioClipPtr Clip(Engine& engine, std::string_view name) {
    const auto* clips = engine.services().Get<ClipLibrary>();
    return clips ? clips->Get(name) : nullptr;
}

// The height is that of the part's centre above the soldier's origin, which lies at its feet.
GameObject* Part(Engine& engine, GameObject& soldier, const char* name, float height) {
    GameObject* part = engine.CreateObject(name, &soldier);
    part->SetLayer(Layer::kEnemy);
    part->transform().SetLocalPosition({0.0f, height, 0.0f});
    return part;
}

void AddBox(GameObject& part, const glm::vec3& size, BodyPartKind kind, float multiplier) {
    part.AddComponent<BoxCollider>()->SetSize(size);
    part.AddComponent<BodyPart>(kind, multiplier);
}

// AddSoldierLook finds these children by the names "Head", "Torso" and "Legs", and skips the
// shapes of a part it can't find, so a rename here must be made there too.
void AddParts(Engine& engine, GameObject& soldier) {
    GameObject* head = Part(engine, soldier, "Head", kHeadHeight);
    head->AddComponent<SphereCollider>()->SetRadius(kHeadRadius);
    head->AddComponent<BodyPart>(BodyPartKind::Head, kHeadMultiplier, Clip(engine, "HeadShot"));
    // Half the width is 0.35 m and half the depth 0.33 m, against a capsule radius of 0.3 m, which
    // leaves at least 3 cm of box outside the capsule.
    AddBox(*Part(engine, soldier, "Torso", kTorsoHeight), {0.7f, 0.7f, 0.66f}, BodyPartKind::Torso,
           kTorsoMultiplier);
    AddBox(*Part(engine, soldier, "Legs", kLegsHeight), {0.66f, 0.8f, 0.66f}, BodyPartKind::Limb,
           kLegsMultiplier);
}

// Soldier fields without a setting here, such as turnSpeed and reactionTime, keep their defaults.
void Configure(Soldier& soldier, const SoldierSettings& s) {
    soldier.hitPoints = s.hitPoints;
    soldier.faction = s.faction;
    soldier.shotDamage = s.shotDamage;
    soldier.hitChance = s.hitChance;
    soldier.fireInterval = s.fireInterval;
    soldier.sight.range = s.sightRange;
    soldier.sight.fieldOfView = s.fieldOfView;
    soldier.attackRange = s.attackRange;
    soldier.walkSpeed = s.walkSpeed;
    soldier.runSpeed = s.runSpeed;
    soldier.removeDelay = s.removeDelay;
}

}  // namespace

GameObject* SoldierFactory::Build(Engine& engine, const SoldierSettings& settings,
                                  GameObject* parent, const std::string& name,
                                  const glm::vec3& position) {
    if (!engine.services().Get<ClipLibrary>()) {
        Log::Warning("soldier built without a ClipLibrary: silent shots and no head-shot sound");
    }
    GameObject* root = engine.CreateObject(name, parent);
    root->SetLayer(Layer::kEnemy);
    root->transform().SetLocalPosition(position);

    auto* controller = root->AddComponent<CharacterController>();
    controller->SetRadius(kCapsuleRadius);
    controller->SetHeight(kCapsuleHeight);
    // Raised by half its height, 0.75 m, the capsule spans 0 to 1.5 m and the root's origin stays
    // at the feet.
    controller->SetCentre({0.0f, kCapsuleHeight * 0.5f, 0.0f});
    // Every parameter the soldier sets, made now: one first made by the first shot or the
    // death would grow the animator's storage in the middle of play.
    auto* animator = root->AddComponent<Animator>();
    animator->SetFloat("Speed", 0.0f);
    animator->SetBool("Aiming", false);
    animator->ResetTrigger("Shoot");
    animator->ResetTrigger("Die");
    auto* audio = root->AddComponent<AudioSource>();
    audio->SetPlayOnAwake(false);
    audio->SetSpatialBlend(1.0f);

    AddParts(engine, *root);
    AddSoldierLook(*root, settings.uniform, settings.weaponSize);

    // Last, so its Awake finds the controller, the animator and the audio source.
    auto* soldier = root->AddComponent<Soldier>();
    // Awake has already run by now, so code there sees the Soldier's defaults and not these
    // settings.
    Configure(*soldier, settings);
    soldier->shotSound = Clip(engine, "Gunshot");
    return root;
}

void SoldierFactory::Register(Engine& engine, const std::string& templateName,
                              const SoldierSettings& settings) {
    // The settings are captured by value, so the template doesn't depend on the caller's object
    // staying alive.
    engine.templates().Add(templateName, [settings](Engine& e) { return Build(e, settings); });
}

}  // namespace fo::kit
