// The soldier's senses and decisions, once per frame: look for the player, choose a state,
// move and shoot.

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/navigation/AgentSpacing.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fo::kit {
namespace {

constexpr float kGravity = -9.81f;
constexpr float kGroundedFall = -1.0f;     // keeps a grounded controller pressed to the floor
constexpr float kAimTolerance = 12.0f;     // degrees off the player at which shots are fired
constexpr float kArrival = 0.4f;           // metres from a patrol point or search spot
constexpr float kPlayerBodyHeight = 1.0f;  // aim point of a player without a collider
constexpr float kCornerReached = 0.3f;
constexpr double kPlayerSearchSeconds = 0.5;

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// A fraction in [0, 1) that differs from one standing place to the next, a centimetre apart.
float ShareOfPlace(const glm::vec3& place) {
    // Whole centimetres: 1.234 becomes 123, and -0.01 becomes -1, which wraps to 4294967295, so
    // negative places hash as well as positive ones.
    const auto x =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(place.x * 100.0f)));
    const auto z =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(place.z * 100.0f)));
    std::uint32_t h = x * 0x9E3779B1u ^ (z + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
    // rounds up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Where a soldier looks and shoots at: the middle of the player's collider.
glm::vec3 AimPoint(const GameObject& player) {
    if (const auto* collider = player.GetComponentInParent<Collider>()) {
        return collider->WorldCentre();
    }
    if (const auto* collider = player.GetComponentInChildren<Collider>()) {
        return collider->WorldCentre();
    }
    return player.transform().Position() + glm::vec3(0.0f, kPlayerBodyHeight, 0.0f);
}

// May be null, and callers must allow for it: Think treats such a player as alive, while Fire
// drops the shot.
Damageable* DamageableOf(const GameObject& player) {
    return player.GetComponentInParent<Damageable>();
}

// Yaw 0 faces +Z and 90 faces +X, hence x before z in atan2.
float YawTowards(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// The shortest signed turn, within -180 to 180: from 350 to 10, fmod gives -340, and adding 360
// makes it 20.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

}  // namespace

void Soldier::Update() {
    // Without this return, Think would overwrite the Dead state and turn the body while FallOver
    // is tipping it.
    if (dead_) {
        return;
    }
    Think(static_cast<float>(engine().time().deltaTime));
}

// Behaviours are tried in order: attack or hunt while tracking, then search, patrol, stand. Every
// branch makes exactly one MoveTowards call, because that call also applies gravity and feeds the
// animator; a standing soldier makes it with speed 0.
void Soldier::Think(float dt) {
    GameObject* player = FindPlayer();
    // A dead player is no longer a target: nobody keeps shooting at the body.
    const Damageable* playerHealth = player ? DamageableOf(*player) : nullptr;
    const bool hostile = player && !IsFriendly() && !(playerHealth && playerHealth->IsDead());
    if (!hostile) {
        ForgetLineOfSight();
    }
    seesPlayer_ = hostile && Sees(*player, dt);
    if (seesPlayer_) {
        memoryLeft_ = alertMemory;
    } else {
        memoryLeft_ = std::max(0.0f, memoryLeft_ - dt);
    }
    const bool tracking = hostile && (seesPlayer_ || huntPlayer || memoryLeft_ > 0.0f);

    if (tracking) {
        // While memory lasts this follows the player's real position, even out of sight. It
        // freezes once tracking stops: by default, 10 s after sight is lost the soldier heads for
        // the last spot stored here, for up to 6 s.
        lastKnown_ = player->transform().Position();
        searchLeft_ = searchTime;
        const float distance = glm::length(Flat(lastKnown_ - transform().Position()));
        if (seesPlayer_ && distance <= attackRange) {
            Attack(*player, dt);
        } else {
            SetState(SoldierState::Hunt);
            MoveTowards(lastKnown_, runSpeed, kArrival, dt);
        }
    } else if (searchLeft_ > 0.0f) {
        SetState(SoldierState::Hunt);
        searchLeft_ -= dt;
        // The search ends at whichever comes first, reaching the spot or running out of time, so
        // an unreachable spot cannot hold the soldier for ever.
        if (MoveTowards(lastKnown_, runSpeed, kArrival, dt)) {
            searchLeft_ = 0.0f;
        }
    } else if (!patrolPoints.empty()) {
        Patrol(dt);
    } else {
        SetState(SoldierState::Idle);
        MoveTowards(transform().Position(), 0.0f, kArrival, dt);
    }
}

GameObject* Soldier::FindPlayer() {
    GameObject* player = player_.Get();
    if (player && player->activeInHierarchy() && player->CompareTag("Player")) {
        return player;
    }
    // A scene without a player (yet) is searched twice a second, not every frame.
    const double now = engine().time().time;
    // A held player that was switched off or lost its tag is replaced at once; only when none is
    // held does the search wait its turn.
    if (player || now >= nextPlayerSearch_) {
        nextPlayerSearch_ = now + kPlayerSearchSeconds;
        player_ = engine().FindWithTag("Player");
        ForgetLineOfSight();  // the answer was about another player, or none
    }
    return player_.Get();
}

bool Soldier::Sees(const GameObject& player, float dt) {
    const glm::vec3 eye = EyePosition();
    const glm::vec3 point = AimPoint(player);
    if (!InSightCone(eye, transform().Forward(), point, sight)) {
        ForgetLineOfSight();
        return false;
    }
    // Runs down only inside the cone. With an interval of 0 the remainder is never above 0, so the
    // ray is cast every frame.
    lineOfSightLeft_ -= dt;
    if (lineOfSightKnown_ && lineOfSightLeft_ > 0.0f) {
        return lineOfSightClear_;
    }
    return CheckLineOfSight(eye, point, player);
}

bool Soldier::CheckLineOfSight(const glm::vec3& from, const glm::vec3& to,
                               const GameObject& player) {
    auto* physics = engine().services().Get<PhysicsWorld>();
    if (physics) {
        ++sightRaysCast_;
    }
    // A first look after none (a crowd waking, or all losing the player at once) repeats after
    // a share of the interval, so looks that began together spread out.
    lineOfSightLeft_ = lineOfSightKnown_
                           ? sightCheckInterval
                           : sightCheckInterval * ShareOfPlace(transform().Position());
    // Without a physics world nothing can block the view, so it counts as clear.
    lineOfSightClear_ = !physics || LineOfSight(*physics, gameObject(), from, to, player);
    lineOfSightKnown_ = true;
    return lineOfSightClear_;
}

void Soldier::Attack(const GameObject& player, float dt) {
    // Entering the state restarts the reaction delay, so a player who slips out of view and
    // returns gains that time again. The state is set before MoveTowards, which reads it for
    // "Aiming".
    if (state_ != SoldierState::Attack) {
        SetState(SoldierState::Attack);
        fireCooldown_ = reactionTime;
    }
    MoveTowards(transform().Position(), 0.0f, kArrival, dt);
    TurnTowards(player.transform().Position(), dt);
    fireCooldown_ -= dt;
    const glm::vec3 toPlayer = Flat(player.transform().Position() - transform().Position());
    // Tested after this frame's turn. A player straight above or below gives no yaw to compare and
    // counts as aimed at.
    const bool aimed =
        glm::length(toPlayer) < 1e-3f ||
        std::abs(DeltaAngle(transform().EulerAngles().y, YawTowards(toPlayer))) <= kAimTolerance;
    if (aimed && fireCooldown_ <= 0.0f) {
        // The cooldown keeps falling while the soldier is still turning, so the shot comes on the
        // first aimed frame. Resetting it, rather than adding the interval, prevents a burst to
        // make up for the overdue time.
        fireCooldown_ = fireInterval;
        Fire(player);
    }
}

void Soldier::Fire(const GameObject& player) {
    ++shotsFired_;
    lastShotAt_ = engine().time().time;
    if (animator_) {
        animator_->SetTrigger("Shoot");
    }
    if (audio_ && shotSound && audio_->IsActiveAndEnabled()) {
        audio_->PlayOneShot(shotSound);
    }
    const glm::vec3 point = AimPoint(player);
    if (engine().random().Value() >= hitChance) {
        ShowShot(point, false);
        return;  // a miss
    }
    // The line of fire is the line of sight from the eyes; checked afresh, it also serves as
    // the next sight answer.
    const glm::vec3 muzzle = EyePosition();
    if (!CheckLineOfSight(muzzle, point, player)) {
        ShowShot(point, false);
        return;  // something stepped into the line of fire
    }
    ShowShot(point, true);
    Damageable* target = DamageableOf(player);
    if (!target) {
        return;
    }
    DamageInfo damage;
    damage.amount = AttackDamage();
    damage.kind = DamageKind::Bullet;
    damage.point = point;
    damage.direction = glm::length(point - muzzle) > 1e-4f ? glm::normalize(point - muzzle)
                                                           : transform().Forward();
    damage.attacker = &gameObject();
    damage.sourceName = gameObject().name();
    damage.fromPlayer = false;
    damage.origin = muzzle;
    target->ApplyDamage(damage);
}

void Soldier::ShowShot(const glm::vec3& aimPoint, bool hit) {
    if (!events_) {
        events_ = KitEvents::Find(engine());
        if (!events_) {
            return;
        }
    }
    const glm::vec3 muzzle = MuzzlePosition();
    glm::vec3 end = aimPoint;
    if (hit) {
        // It ends short of the player's eyes: a streak into the lens would fill the screen.
        const glm::vec3 along = aimPoint - muzzle;
        const float length = glm::length(along);
        end = muzzle + along * (std::max(0.0f, length - 1.5f) / std::max(length, 1e-3f));
    } else {
        // A miss passes the player on one side or the other, and goes on beyond him.
        const glm::vec3 along = aimPoint - muzzle;
        const float side = (shotsFired_ % 2 == 0) ? 0.9f : -0.7f;
        end = aimPoint + transform().Right() * side + glm::vec3(0.0f, 0.35f, 0.0f) + along * 0.6f;
    }
    events_->soldierFired.Invoke(muzzle, end);
}

void Soldier::Patrol(float dt) {
    SetState(SoldierState::Patrol);
    // The points are public and may have become fewer since the last frame; wrapping keeps the
    // index valid. The list must not be empty here, as a remainder by zero is undefined, and Think
    // checks that.
    patrolIndex_ %= patrolPoints.size();
    if (patrolWait_ > 0.0f) {
        patrolWait_ -= dt;
        MoveTowards(transform().Position(), 0.0f, kArrival, dt);
        return;
    }
    if (MoveTowards(patrolPoints[patrolIndex_], walkSpeed, kArrival, dt)) {
        patrolIndex_ = (patrolIndex_ + 1) % patrolPoints.size();
        patrolWait_ = patrolPause;
    }
}

// Call it once a frame, since each call adds gravity and may advance the replan timer. Arrival is
// judged before the step, so it is reported on the frame after the one that got there.
bool Soldier::MoveTowards(const glm::vec3& destination, float speed, float tolerance, float dt) {
    const glm::vec3 way = Flat(destination - transform().Position());
    const float distance = glm::length(way);
    const bool arrived = distance <= tolerance;
    AgentSpacing* spacing = agentSpacing > 0.0f ? engine().services().Get<AgentSpacing>() : nullptr;
    glm::vec3 step{0.0f};
    if (!arrived && speed > 0.0f) {
        const glm::vec3 next = Waypoint(destination, dt);
        glm::vec3 leg = Flat(next - transform().Position());
        // Protects the normalize below from a zero length; `way` is longer than the tolerance
        // here, so it has a direction.
        if (glm::length(leg) < 1e-3f) {
            leg = way;
        }
        TurnTowards(transform().Position() + leg, dt);
        // Capped at the leg so the soldier does not overshoot a corner: 3.5 m/s over 0.02 s is
        // 0.07 m, or less when the corner is nearer.
        step = glm::normalize(leg) * std::min(speed * dt, glm::length(leg));
        if (spacing) {
            step = KeepSpacing(*spacing, step, speed * dt);
        }
    } else {
        path_.clear();
        replanLeft_ = 0.0f;  // plan afresh on the next walk
    }
    if (animator_) {
        // Taken from the step after spacing, so the animation matches the intended pace. A frame
        // with dt 0 would divide by zero.
        animator_->SetFloat("Speed", dt > 0.0f ? glm::length(step) / dt : 0.0f);
        animator_->SetBool("Aiming", state_ == SoldierState::Attack);
    }
    // Standing soldiers report as well, so that walking ones can keep clear of them.
    if (spacing) {
        spacing->Report(this, transform().Position(), agentSpacing);
    }
    verticalSpeed_ += kGravity * dt;
    if (controller_ && controller_->IsActiveAndEnabled()) {
        controller_->Move(step + glm::vec3(0.0f, verticalSpeed_ * dt, 0.0f));
        // Without this reset the fall speed would go on growing while the soldier stands, and it
        // would plunge at the first ledge.
        if (controller_->isGrounded()) {
            verticalSpeed_ = kGroundedFall;
        }
    } else if (!controller_) {
        transform().Translate(step);
    }
    return arrived;
}

glm::vec3 Soldier::KeepSpacing(const AgentSpacing& spacing, const glm::vec3& step,
                               float most) const {
    // The push may turn, slow or start a step but never make it longer than `most`: with 0.07
    // allowed, a sum 0.1 long is scaled by 0.7.
    const glm::vec3 spaced = step + spacing.Push(this, transform().Position(), agentSpacing) * most;
    const float length = glm::length(spaced);
    return length > most ? spaced * (most / length) : spaced;
}

glm::vec3 Soldier::Waypoint(const glm::vec3& destination, float dt) {
    const auto* mesh = engine().services().Get<NavMesh>();
    if (!mesh || !mesh->HasData()) {
        return destination;
    }
    const glm::vec3 here = transform().Position();
    replanLeft_ -= dt;
    // The goal is compared with the one last planned for, not last frame's, so a slowly moving
    // player still adds up to a replan.
    if (replanLeft_ <= 0.0f || glm::length(destination - pathGoal_) > replanDistance) {
        mesh->CalculatePath(here, destination, path_);
        ++pathsPlanned_;
        pathGoal_ = destination;
        replanLeft_ = replanStaggered_ ? replanInterval : replanInterval * ShareOfPlace(here);
        replanStaggered_ = true;
    }
    // A loop, because several close corners can be reached in one frame. Height is ignored, so a
    // corner lying above or below the soldier's origin still counts as reached.
    while (!path_.empty() && glm::length(Flat(path_.front() - here)) < kCornerReached) {
        path_.erase(path_.begin());
    }
    // Off the mesh (or at its end): the straight way.
    return path_.empty() ? destination : path_.front();
}

void Soldier::TurnTowards(const glm::vec3& point, float dt) {
    const glm::vec3 way = Flat(point - transform().Position());
    if (glm::length(way) < 1e-3f) {
        return;
    }
    const float yaw = transform().EulerAngles().y;
    const float delta = DeltaAngle(yaw, YawTowards(way));
    // At 270 degrees per second and dt 0.02 this allows 5.4 degrees a frame, so a half turn takes
    // about 0.67 s. clamp needs turnSpeed and dt not to be negative.
    const float turn = std::clamp(delta, -turnSpeed * dt, turnSpeed * dt);
    transform().SetEulerAngles({0.0f, yaw + turn, 0.0f});
}

void Soldier::SetState(SoldierState state) {
    if (state != state_) {
        stateSince_ = engine().time().time;
    }
    state_ = state;
}

}  // namespace fo::kit
