/*
 * Runs the firing cycle that guns and derived weapons share. Input reaches TryFire, which checks
 * reload, rate, owner and rounds, then calls SpendRound, Discharge and ReportAmmo in that order
 * and may start a reload. Derived classes change the hooks, not the cycle. The reload is a
 * coroutine guarded by reloading_, which blocks firing until the rounds have moved.
 */
#include "platform/fpskit/weapons/Weapon.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/PlayClipAtPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/Damage.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/PlayerInput.h"
#include "platform/fpskit/player/Player.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace fo::kit {

bool Weapon::TryFire() {
    const double now = engine().time().time;
    // The fireRate test also protects the division below from zero.
    if (reloading_ || now < nextFireTime_ || fireRate <= 0.0f) {
        return false;
    }
    if (Player* player = owner(); player && player->dead()) {
        return false;
    }
    if (!HasRound()) {
        OnEmpty();
        return false;
    }
    // Keeping the schedule (rather than restarting it from now) holds the average rate even
    // when frames do not divide the interval evenly.
    const double interval = 1.0 / fireRate;
    // At 8 rounds per second the interval is 0.125. If a shot was due at 1.00 and comes at 1.01,
    // the next is due at 1.125. After a pause until 3.00 the old schedule is dropped and the next
    // is due at 3.125, so idle time never builds up a burst.
    nextFireTime_ = (now - nextFireTime_ < interval ? nextFireTime_ : now) + interval;
    SpendRound();
    Discharge();
    ReportAmmo();
    // Firing the last round starts the reload at once, without waiting for another trigger pull.
    if (!HasRound() && CanReload()) {
        StartReload();
    }
    return true;
}

bool Weapon::StartReload() {
    if (reloading_ || !CanReload() || !IsActiveAndEnabled()) {
        return false;
    }
    reloading_ = true;
    PlayClip(reloadClip);
    StartRoutine(Reload());
    return true;
}

bool Weapon::CanReload() const {
    return ammoInMagazine < magazineSize && reserveAmmo > 0;
}

Routine Weapon::Reload() {
    co_await WaitForSeconds(reloadTime);
    // Computed after the wait, so ammunition picked up meanwhile counts. With 12 of 30 loaded and
    // 10 in reserve, min(18, 10) = 10 rounds move, leaving 22 and 0.
    const int moved = std::min(magazineSize - ammoInMagazine, reserveAmmo);
    ammoInMagazine += moved;
    reserveAmmo -= moved;
    reloading_ = false;
    ReportAmmo();
}

bool Weapon::AddAmmo(int rounds) {
    if (rounds <= 0 || IsAmmoFull()) {
        return false;
    }
    reserveAmmo = std::min(maxReserveAmmo, reserveAmmo + rounds);
    ReportAmmo();
    // An inactive weapon only stores the rounds; OnSelected starts its reload later.
    if (ammoInMagazine == 0 && IsActiveAndEnabled()) {
        StartReload();
    }
    return true;
}

bool Weapon::IsAmmoFull() const {
    return reserveAmmo >= maxReserveAmmo;
}

void Weapon::HandleInput(const PlayerInput& input) {
    if (automatic ? input.fireHold : input.firePress) {
        TryFire();
    }
}

void Weapon::OnSelected() {
    ReportAmmo();
    if (ammoInMagazine == 0) {
        StartReload();
    }
}

void Weapon::OnDeselected() {}

void Weapon::OnDisable() {
    // The reload routine stops with the object; a later selection starts it again.
    reloading_ = false;
}

Player* Weapon::owner() const {
    return gameObject().GetComponentInParent<Player>();
}

glm::vec3 Weapon::AimOrigin() const {
    if (Player* player = owner()) {
        return player->AimOrigin();
    }
    return transform().Position();
}

glm::vec3 Weapon::AimDirection() const {
    if (Player* player = owner()) {
        return player->AimDirection();
    }
    return transform().Forward();
}

void Weapon::ReportAmmo() const {
    // Only the weapon in hand is shown: a grenade thrown from the side stays off the label.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->ammoChanged.Invoke(RoundsInHand(), RoundsInReserve());
    }
}

void Weapon::Discharge() {
    const glm::vec3 origin = AimOrigin();
    const glm::vec3 aim = AimDirection();
    // A pellet count of zero or less still casts one ray. Each pellet gets its own random turn
    // from the same origin and aim.
    for (int i = 0; i < std::max(1, pellets); ++i) {
        CastPellet(origin, Spread(aim));
    }
    PlayClip(fireClip);
    if (KitEvents* events = KitEvents::Find(engine())) {
        events->bulletFired.Invoke();
    }
}

void Weapon::OnEmpty() {
    StartReload();
}

void Weapon::CastPellet(const glm::vec3& origin, const glm::vec3& direction) {
    auto* physics = engine().services().Get<PhysicsWorld>();
    if (!physics) {
        return;
    }
    const auto hit = physics->Raycast(origin, direction, range, hitMask);
    if (!hit) {
        return;
    }
    GameObject& target = *hit->gameObject;
    if (target.layer() == Layer::kAircraft) {
        if (KitEvents* events = KitEvents::Find(engine())) {
            events->aircraftHit.Invoke(target);
        }
        // Aircraft get neither damage nor a push from here; the event's listeners decide.
        return;
    }
    if (auto* damageable = target.GetComponentInParent<Damageable>()) {
        DamageInfo info;
        info.amount = damage;
        info.kind = DamageKind::Bullet;
        info.point = hit->point;
        info.direction = direction;
        Player* player = owner();
        info.attacker = player ? &player->gameObject() : &gameObject();
        info.sourceName = weaponName;
        info.fromPlayer = player != nullptr;
        damageable->ApplyDamage(info);
    }
    // Runs whether or not damage was applied, so a damageable target with a dynamic body is also
    // pushed.
    if (hit->rigidbody && !hit->rigidbody->isKinematic()) {
        hit->rigidbody->AddForce(direction * hitForce, ForceMode::Impulse);
    }
}

glm::vec3 Weapon::Spread(const glm::vec3& direction) {
    if (spread <= 0.0f) {
        return direction;
    }
    // A random point in the cone: angle off the axis up to `spread`, any roll around it.
    Random& random = engine().random();
    // The square root spreads hits evenly over the cone's cross-section instead of crowding the
    // centre. With a spread of 0.5 degrees, a random value of 0.25 gives 0.25 degrees.
    const float off = glm::radians(spread) * std::sqrt(random.Value());
    const float roll = random.Range(0.0f, glm::two_pi<float>());
    // The helper must not be parallel to the aim, or the cross product would vanish; near-vertical
    // aims use the X axis.
    const glm::vec3 helper =
        std::abs(direction.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 side = glm::normalize(glm::cross(direction, helper));
    const glm::vec3 up = glm::cross(side, direction);
    const glm::vec3 turned =
        direction * std::cos(off) + (side * std::cos(roll) + up * std::sin(roll)) * std::sin(off);
    return glm::normalize(turned);
}

void Weapon::PlayClip(const std::string& clipName) const {
    auto* clips = engine().services().Get<ClipLibrary>();
    // Sound is optional: an empty name, a missing service or an unknown clip means silence, not an
    // error.
    if (clipName.empty() || !clips || !engine().services().Get<AudioSystem>() ||
        !clips->Has(clipName)) {
        return;
    }
    PlayClipAtPoint(engine(), clips->Get(clipName), transform().Position());
}

}  // namespace fo::kit
