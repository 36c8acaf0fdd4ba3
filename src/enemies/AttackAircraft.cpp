/*
 * Flies an enemy aircraft back and forth between the player and a cover object, firing whenever
 * the ray along its nose meets the player. A repeating timer runs ChangeTarget, which flips
 * attacking_; Goal turns that flag into the object Update steers by. Movement happens per frame,
 * aiming checks and shots per physics step. The \"Heli\" tag selects the behaviour: a helicopter
 * snaps its nose to its goal, while a drone turns gradually towards the player.
 */
#include "enemies/AttackAircraft.h"

#include "enemies/AircraftRound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {

// A direction of almost no length cannot be normalized without dividing by about zero, so it
// yields the identity rotation instead.
glm::quat LookAlong(const glm::vec3& direction) {
    if (glm::length(direction) <= 1e-5f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return fo::Transform::LookRotation(glm::normalize(direction));
}
}  // namespace

void AttackAircraft::Start() {
    player_ = engine().FindWithTag("Player");
    cover_ = engine().FindWithTag("HeliCover");
    if (!player_ || !cover_) {
        fo::Log::Errorf("aircraft {}: needs the objects tagged \"Player\" and \"HeliCover\"",
                        gameObject().Path());
    }
    const double phase = IsHelicopter() ? kHelicopterPhaseSeconds : changeTargetTime;
    // Without a positive period no timer is started and the aircraft keeps its first goal.
    if (phase > 0.0) {
        InvokeRepeating(
            "changeTarget", [this] { ChangeTarget(); }, phase, phase);
    }
}

bool AttackAircraft::IsHelicopter() const {
    return gameObject().CompareTag("Heli");
}

fo::GameObject* AttackAircraft::Goal() const {
    return attacking_ ? player_.Get() : cover_.Get();
}

void AttackAircraft::Update() {
    fo::GameObject* goal = Goal();
    fo::GameObject* player = player_.Get();
    if (!goal || !player) {
        return;
    }
    const glm::vec3 goalPosition = goal->transform().Position();
    // A drone keeps its nose on the player even while it pulls back.
    Turn(IsHelicopter() ? goalPosition : player->transform().Position());
    // Inside this range the aircraft holds its place but has already turned, and FixedUpdate can
    // still fire. Height counts in the distance.
    if (glm::distance(transform().Position(), goalPosition) < minDistance) {
        return;
    }
    StepTowards(goalPosition);
}

void AttackAircraft::Turn(const glm::vec3& goal) {
    const glm::vec3 direction = goal - transform().Position();
    if (IsHelicopter()) {
        if (glm::length(direction) > 1e-5f) {
            transform().SetRotation(LookAlong(direction));
        }
        return;
    }
    // The share of the remaining turn made this frame: 0.02 s at a rotationSpeed of 5 gives a
    // tenth. It is clamped to 1 so that a long frame cannot swing past the target.
    const float fraction = static_cast<float>(engine().time().deltaTime) * rotationSpeed;
    transform().SetRotation(
        glm::slerp(transform().Rotation(), LookAlong(direction), glm::clamp(fraction, 0.0f, 1.0f)));
}

// Moves level, since the goal's height is replaced by the aircraft's own.
void AttackAircraft::StepTowards(const glm::vec3& goal) {
    const glm::vec3 here = transform().Position();
    const glm::vec3 target(goal.x, here.y, goal.z);
    const glm::vec3 offset = target - here;
    const float distanceSquared = glm::dot(offset, offset);
    if (distanceSquared < 1e-10f) {
        return;
    }
    const float step = speed * static_cast<float>(engine().time().deltaTime);
    const float distance = std::sqrt(distanceSquared);
    // The last step lands on the target instead of overshooting: with 0.3 left and a step of 0.5
    // it goes straight there.
    transform().SetPosition(distance <= step ? target : here + offset / distance * step);
}

void AttackAircraft::FixedUpdate() {
    auto* physics = engine().services().Get<fo::PhysicsWorld>();
    if (!physics) {
        return;
    }
    const auto hit = physics->Raycast(transform().Position(), transform().Forward(), fireRange,
                                      fo::kDefaultRaycastLayers);
    if (!hit) {
        LogMiss();
        ShowFlash(false);
        return;
    }
    // Whatever the ray meets first decides, so an obstacle in front of the player holds fire. This
    // case is not logged as a miss.
    if (!hit->collider || !hit->collider->gameObject().CompareTag("Player")) {
        ShowFlash(false);
        return;
    }
    const double now = engine().time().time;
    // fireRate is the pause between shots in seconds: at 0.5, a shot at 10.0 allows the next one
    // after 10.5.
    if (now > lastShot_ + fireRate) {
        Fire();
        lastShot_ = now;
        ++shots_;
    }
    // Stays on between shots for as long as the player is in the line of fire.
    ShowFlash(true);
}

// Runs on each physics step that hits nothing, so it writes at most one line per second of game
// time and carries the misses in between into the next line's count.
void AttackAircraft::LogMiss() {
    ++missesUnlogged_;
    const double now = engine().time().time;
    if (now - lastMissLog_ < 1.0) {
        return;
    }
    if (missesUnlogged_ == 1) {
        fo::Log::Info("Did not Hit");
    } else {
        fo::Log::Infof("Did not Hit ({} times in the last second)", missesUnlogged_);
    }
    lastMissLog_ = now;
    missesUnlogged_ = 0;
}

void AttackAircraft::Fire() {
    if (bulletTemplate.empty()) {
        return;
    }
    fo::GameObject* round =
        engine().Instantiate(bulletTemplate, transform().Position(), Scattered());
    // The round's own damage is replaced by this aircraft's; a template without an AircraftRound
    // is left as created.
    if (auto* flight = round ? round->GetComponent<AircraftRound>() : nullptr) {
        flight->damage = roundDamage;
    }
}

// Tilts the nose by a random angle of up to spread degrees: with a spread of 4 and a draw of 0.25,
// the tilt is 4 x 0.5 = 2 degrees.
glm::quat AttackAircraft::Scattered() {
    const glm::quat nose = transform().Rotation();
    if (spread <= 0.0f) {
        return nose;
    }
    fo::Random& random = engine().random();
    // Uniform over the cone's disc: the square root keeps the centre from crowding.
    const float angle = glm::radians(spread) * std::sqrt(random.Value());
    const float around = glm::two_pi<float>() * random.Value();
    const glm::vec3 axis(std::cos(around), std::sin(around), 0.0f);  // across the local +Z
    // Multiplied on the right, the tilt applies in the aircraft's local space, so the cone follows
    // the nose.
    return nose * glm::angleAxis(angle, axis);
}

void AttackAircraft::ChangeTarget() {
    fo::GameObject* player = player_.Get();
    fo::GameObject* cover = cover_.Get();
    if (!player || !cover) {
        return;
    }
    attacking_ = !attacking_;
    // One extra step on top of the one Update makes in a frame.
    StepTowards(attacking_ ? player->transform().Position() : cover->transform().Position());
    if (IsHelicopter()) {
        return;
    }
    // A drone that breaks off takes its cover along, placing it relative to the player: player x
    // 25 and an offset of 10 put it at x 35. A helicopter has returned above and leaves the cover
    // where it is.
    if (!attacking_) {
        const glm::vec3 p = player->transform().Position();
        const glm::vec3 c = cover->transform().Position();
        cover->transform().SetPosition(glm::vec3(p.x + static_cast<float>(coverOffsetX), p.y + c.y,
                                                 p.z + static_cast<float>(coverOffsetZ)));
    }
    const glm::vec3 c = cover->transform().Position();
    fo::Log::Infof("CoverPostion.transform.position==({:.2f}, {:.2f}, {:.2f})", c.x, c.y, c.z);
}

void AttackAircraft::ShowFlash(bool on) {
    if (fo::GameObject* flash = muzzleFlash.Get()) {
        flash->SetActive(on);
    }
}
