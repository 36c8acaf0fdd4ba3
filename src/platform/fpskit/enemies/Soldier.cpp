// The soldier's life: set-up, damage and death. Its senses and decisions are in
// SoldierBrain.cpp.

#include "platform/fpskit/enemies/Soldier.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"

namespace fo::kit {
namespace {

constexpr double kFallSeconds = 0.6;
constexpr float kFallAngle = -90.0f;  // on its back

}  // namespace

const char* ToString(SoldierState state) {
    switch (state) {
        case SoldierState::Idle:
            return "idle";
        case SoldierState::Patrol:
            return "patrol";
        case SoldierState::Hunt:
            return "hunt";
        case SoldierState::Attack:
            return "attack";
        case SoldierState::Dead:
            return "dead";
    }
    return "?";
}

glm::vec3 Soldier::EyePosition() const {
    return transform().Position() + glm::vec3(0.0f, eyeHeight, 0.0f);
}

glm::vec3 Soldier::MuzzlePosition() const {
    // The shouldered rifle's tip: right of the eyes, a little below, out in front.
    return EyePosition() + transform().Right() * 0.18f - glm::vec3(0.0f, 0.2f, 0.0f) +
           transform().Forward() * 0.8f;
}

void Soldier::Awake() {
    controller_ = GetComponent<CharacterController>();
    animator_ = GetComponent<Animator>();
    audio_ = GetComponent<AudioSource>();
    if (!controller_) {
        Log::Warningf("soldier \"{}\" has no CharacterController: it cannot move",
                      gameObject().Path());
    }
    // A soldier's capsule and its own body-part colliders overlap by design; the capsule
    // would push itself out of them on every move. Soldiers therefore do not collide with
    // each other either, but rays and overlaps still find every enemy collider.
    if (auto* physics = engine().services().Get<PhysicsWorld>()) {
        physics->IgnoreLayerCollision(Layer::kEnemy, Layer::kEnemy);
        // Nor with the bodies of the dead, which lie where they fell.
        physics->IgnoreLayerCollision(Layer::kEnemy, Layer::kDeadEnemy);
    }
}

void Soldier::OnEnable() {
    if (const auto* store = engine().services().Get<KeyValueStore>()) {
        difficulty_ = store->GetInt("Difficulty", 0);
    }
    if (const EnemyRegistry* registry = EnemyRegistry::Find(engine());
        registry && registry->huntPlayer()) {
        huntPlayer = true;
    }
}

void Soldier::ApplyDamage(const DamageInfo& damage) {
    const bool wasAlive = !dead_;
    TakeDamage(damage);
    if (wasAlive && damage.fromPlayer && damage.amount > 0.0f) {
        if (KitEvents* events = KitEvents::Find(engine())) {
            events->enemyHitByPlayer.Invoke(dead_ ? EnemyHitKind::Kill : EnemyHitKind::Hit);
        }
    }
}

void Soldier::TakeDamage(const DamageInfo& damage) {
    if (dead_ || !(damage.amount > 0.0f)) {
        return;
    }
    hitPoints -= damage.amount;
    lastHitAt_ = engine().time().time;
    if (damage.fromPlayer) {
        memoryLeft_ = alertMemory;
        ForgetLineOfSight();  // a shot makes a soldier look again at once
    }
    if (hitPoints <= 0.0f) {
        Die();
    }
}

void Soldier::Die() {
    dead_ = true;
    seesPlayer_ = false;
    // The body lies for a while, no longer an enemy: automatic fire does not aim at it and
    // blasts do not report it as an enemy hit.
    gameObject().SetLayerRecursively(Layer::kDeadEnemy);
    SetState(SoldierState::Dead);
    if (controller_) {
        controller_->SetEnabled(false);
    }
    if (animator_) {
        animator_->SetFloat("Speed", 0.0f);
        animator_->SetBool("Aiming", false);
        animator_->SetTrigger("Die");
    }
    if (audio_ && deathSound && audio_->IsActiveAndEnabled()) {
        audio_->PlayOneShot(deathSound);
    }
    onDeath.Invoke();
    if (IsActiveAndEnabled()) {
        StartRoutine(FallOver());
    }
    engine().Destroy(&gameObject(), removeDelay);
}

Routine Soldier::FallOver() {
    const glm::vec3 start = transform().EulerAngles();
    double elapsed = 0.0;
    while (elapsed < kFallSeconds) {
        co_await NextFrame();
        elapsed += engine().time().deltaTime;
        const float t = static_cast<float>(std::min(elapsed / kFallSeconds, 1.0));
        transform().SetEulerAngles({kFallAngle * t, start.y, 0.0f});
    }
}

}  // namespace fo::kit
