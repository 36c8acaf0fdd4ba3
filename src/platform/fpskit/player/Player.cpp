/*
 * Runs the player's health, aiming, use action and death. Damage funnels into one method that
 * lowers the hit points, raises events and starts the death once; the death then plays out as a
 * routine over many frames. Each physics step casts the aim ray and hands the result to the input
 * component, while each frame watches the use button. The camera, crosshair, fade image, physics
 * world and event hub may each be absent, and the code then skips that part or falls back.
 */
#include "platform/fpskit/player/Player.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/PlayerInput.h"
#include "platform/fpskit/pickups/Pickup.h"
#include "platform/fpskit/player/FirstPersonMovement.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <limits>

namespace fo::kit {

void Player::ApplyDamage(const DamageInfo& damage) {
    if (dead_ || damage.amount <= 0.0f) {
        return;
    }
    // Hit points stop at 0: a hit of 25 on 10 left gives 0, not -15. Listeners hear of the fatal
    // hit before Die runs, so dead() is still false for them.
    hitPoints = std::max(0.0f, hitPoints - damage.amount);
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->playerDamaged.Invoke(hitPoints);
        events->playerHurt.Invoke(damage, hitPoints);
    }
    if (hitPoints <= 0.0f) {
        Die();
    }
}

// Goes through the full version as a melee hit at the player's own position, so the same checks
// and events apply.
void Player::ApplyDamage(float amount) {
    DamageInfo info;
    info.amount = amount;
    info.kind = DamageKind::Melee;
    info.point = transform().Position();
    ApplyDamage(info);
}

void Player::Heal(float amount) {
    if (dead_ || amount <= 0.0f) {
        return;
    }
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void Player::SetCrosshair(bool on) {
    // Remembered even when there is no crosshair object yet; Start applies the stored value again.
    crosshairOn_ = on;
    if (GameObject* mark = crosshair.Get()) {
        mark->SetActive(on);
    }
}

glm::vec3 Player::AimOrigin() const {
    if (Camera* eye = camera.Get()) {
        return eye->transform().Position();
    }
    return transform().Position();
}

glm::vec3 Player::AimDirection() const {
    if (Camera* eye = camera.Get()) {
        return eye->transform().Forward();
    }
    return transform().Forward();
}

void Player::Teleport(const glm::vec3& position) {
    transform().SetPosition(position);
    if (auto* physics = engine().services().Get<PhysicsWorld>()) {
        physics->SyncTransforms();
    }
}

void Player::AimAt(const glm::vec3& point) {
    // The movement component keeps its own yaw and pitch, so the turn goes through it when
    // present.
    if (auto* movement = GetComponent<FirstPersonMovement>()) {
        movement->LookAt(point);
        return;
    }
    transform().LookAt(point);
}

PlayerInput* Player::input() const {
    return GetComponent<PlayerInput>();
}

WeaponInventory* Player::inventory() const {
    return gameObject().GetComponentInChildren<WeaponInventory>(true);
}

bool Player::UseNearest() {
    auto* physics = engine().services().Get<PhysicsWorld>();
    if (!physics || dead_) {
        return false;
    }
    const glm::vec3 here = transform().Position();
    Pickup* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Collider* collider : physics->OverlapSphere(here, useRadius)) {
        GameObject& object = collider->gameObject();
        // The pickup may sit above its collider in the hierarchy; the tag and the enabled flag are
        // checked on the pickup's object and component, not on the collider.
        auto* pickup = object.GetComponentInParent<Pickup>();
        if (!pickup || !pickup->gameObject().CompareTag("Usable") || !pickup->enabled()) {
            continue;
        }
        // Measured to the collider's nearest point rather than its centre, so a large box counts
        // by its near side. On a tie the first one found stays.
        const float distance = glm::distance(here, collider->ClosestPoint(here));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pickup;
        }
    }
    // Only the nearest candidate is tried; if its Use returns false, no other is.
    return best && best->Use(*this);
}

void Player::Start() {
    if (!camera) {
        camera = gameObject().GetComponentInChildren<Camera>(true);
    }
    SetCrosshair(crosshairOn_);
}

void Player::FixedUpdate() {
    // The aim ray runs even when dead: the game's automatic fire reads it, and the input
    // reader itself stops firing once `restarting` is set.
    auto* physics = engine().services().Get<PhysicsWorld>();
    if (!physics) {
        return;
    }
    // Overwritten on each step, and the input component is told whatever the result, so a miss
    // replaces an earlier hit.
    aimHit_ = physics->Raycast(AimOrigin(), AimDirection(), reachDistance + heightOffset, aimMask);
    if (PlayerInput* in = input()) {
        in->OnAimRay(aimHit_);
    }
}

void Player::Update() {
    PlayerInput* in = input();
    if (!in) {
        return;
    }
    // One use per press of the use button.
    if (in->useHold && !useWasHeld_) {
        UseNearest();
    }
    // Stored after the check, so holding the button over many frames gives one use and a release
    // arms the next.
    useWasHeld_ = in->useHold;
}

void Player::Die() {
    // Set before the fade starts; ApplyDamage then returns early, which keeps a second death
    // routine from starting.
    dead_ = true;
    restarting = true;
    Log::Info("player died");
    StartRoutine(DeathFade());
}

Routine Player::DeathFade() {
    const double start = engine().time().time;
    // Time is read anew each frame: 0.6 s in, the fade is 0.5. The loop can end before drawing
    // full darkness, hence the explicit 1.0 after it.
    while (engine().time().time - start < kFadeSeconds) {
        SetFade(static_cast<float>((engine().time().time - start) / kFadeSeconds));
        co_await NextFrame();
    }
    SetFade(1.0f);
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->requestInterstitial.Invoke();
    }
    co_await WaitForSeconds(kFailDelaySeconds);
    // Looked up again after the wait, so no pointer is held across the two seconds.
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->deathFadeFinished.Invoke();
    }
}

void Player::SetFade(float amount) {
    // The value is kept even without an image, so fadeAmount() still reports progress.
    fade_ = std::clamp(amount, 0.0f, 1.0f);
    if (Image* image = fadeImage.Get()) {
        image->gameObject().SetActive(true);
        image->SetAlpha(fade_);
    }
}

}  // namespace fo::kit
