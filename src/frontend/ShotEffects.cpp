/*
 * Turns gunfire and explosion events into short-lived glowing shapes for the renderer. Update
 * finds the scene's current event source and hooks two listeners to it; these append timestamped
 * records to shots_ and explosions_, and later updates drop the records that have run out. Shapes
 * builds its list afresh from the surviving records and changes nothing. Ages are measured against
 * now_, which Update sets, so Update has to run before Shapes in a frame for the effects to move
 * on.
 */
#include "frontend/ShotEffects.h"

#include "platform/engine/Engine.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>

namespace fo::frontend {
namespace {

// A shot's record is dropped after kSparkSeconds and an explosion's after kSmokeSeconds, so the
// flash, tracer and fireball times must stay below those two or they would be cut short.
constexpr double kFlashSeconds = 0.05;
constexpr double kTracerSeconds = 0.06;
constexpr double kSparkSeconds = 0.18;
constexpr float kReach = 200.0f;
constexpr float kSkipNear = 1.5f;
constexpr double kFireballSeconds = 0.55;
constexpr double kSmokeSeconds = 3.0;
constexpr int kSmokePuffs = 6;

}  // namespace

ShotEffects::~ShotEffects() {
    Unsubscribe();
}

// Safe to repeat: with no live event source the removal is skipped, and the reference and both
// listener ids are reset either way.
void ShotEffects::Unsubscribe() {
    if (kit::KitEvents* events = events_.Get()) {
        events->bulletFired.RemoveListener(listener_);
        events->exploded.RemoveListener(explosionListener_);
    }
    events_.Reset();
    listener_ = 0;
    explosionListener_ = 0;
}

void ShotEffects::Update(Engine& engine) {
    now_ = engine.time().unscaledTime;
    kit::KitEvents* current = kit::KitEvents::Find(engine);
    // A different source means the scene changed, so effects placed in the old one are thrown away
    // along with its listeners. When both are null nothing happens.
    if (current != events_.Get()) {
        Unsubscribe();
        shots_.clear();
        explosions_.clear();
        if (current) {
            events_ = current;
            // Both callbacks hold `this` and a reference to the engine, so each must outlive the
            // subscription; the destructor unsubscribes for that reason.
            listener_ = current->bulletFired.AddListener([this, &engine] { OnFired(engine); });
            explosionListener_ =
                current->exploded.AddListener([this, &engine](glm::vec3 centre, float radius) {
                    explosions_.push_back({centre, radius, engine.time().unscaledTime});
                });
        }
    }
    std::erase_if(shots_, [this](const Shot& s) { return now_ - s.firedAt > kSparkSeconds; });
    std::erase_if(explosions_,
                  [this](const Explosion& e) { return now_ - e.wentOffAt > kSmokeSeconds; });
}

void ShotEffects::OnFired(Engine& engine) {
    Camera* camera = Camera::Main(engine);
    if (!camera) {
        return;
    }
    const Transform& view = camera->transform();
    // Where the gun's muzzle sits in view: right of and below the eye, in front of it.
    const glm::vec3 muzzle =
        view.Position() + view.Right() * 0.26f - view.Up() * 0.19f + view.Forward() * 0.9f;
    // Without a physics world, or when the ray meets nothing, the tracer runs to this point 200
    // units ahead and no spark is drawn.
    glm::vec3 end = view.Position() + view.Forward() * kReach;
    bool hit = false;
    if (auto* physics = engine.services().Get<PhysicsWorld>()) {
        // Cast from a little ahead of the eye: the player's own body and gun are not targets.
        const glm::vec3 from = view.Position() + view.Forward() * kSkipNear;
        if (auto found = physics->Raycast(from, view.Forward(), kReach)) {
            end = found->point;
            hit = true;
        }
    }
    shots_.push_back({muzzle, end, hit, engine.time().unscaledTime});
}

std::vector<Glow> ShotEffects::Shapes() const {
    std::vector<Glow> out;
    for (const Shot& s : shots_) {
        // Unscaled time on both sides, so effects keep fading at the same rate when the game's
        // time is slowed or stopped.
        const double age = now_ - s.firedAt;
        if (age < kFlashSeconds) {
            out.push_back({s.muzzle, s.muzzle, 0.028f, {1.0f, 0.62f, 0.2f, 0.55f}, false});
            out.push_back({s.muzzle, s.muzzle, 0.012f, {1.0f, 0.95f, 0.7f, 0.9f}, false});
        }
        if (age < kTracerSeconds) {
            // The tracer starts a little ahead of the muzzle so it does not hide the flash.
            const glm::vec3 start = s.muzzle + (s.end - s.muzzle) * 0.05f;
            out.push_back({start, s.end, 0.008f, {1.0f, 0.8f, 0.4f, 0.6f}, true});
        }
        if (s.hit) {
            // Far sparks grow a little so a hit down range still reads.
            const float fade = static_cast<float>(1.0 - age / kSparkSeconds);
            // With the hit 100 units away size is 0.1 + 0.6 = 0.7, and the drawn radius shrinks
            // from 1.12 when fresh (fade 1) to 0.42 at the end (fade 0).
            const float size = 0.1f + glm::length(s.end - s.muzzle) * 0.006f;
            out.push_back(
                {s.end, s.end, size * (0.6f + fade), {1.0f, 0.55f, 0.15f, 0.8f * fade}, false});
        }
    }
    for (const Explosion& e : explosions_) {
        AddExplosionShapes(e, out);
    }
    return out;
}

void ShotEffects::AddExplosionShapes(const Explosion& e, std::vector<Glow>& out) const {
    const float age = static_cast<float>(now_ - e.wentOffAt);
    // A blast's look is sized by its reach, within what reads at play distances.
    const float size = glm::clamp(e.radius * 0.4f, 0.8f, 4.0f);
    // Smoke first: the fireball glows through it while both are up.
    for (int i = 0; i < kSmokePuffs; ++i) {
        // Puffs start 0.12 s apart but all end together at 3 s: the last begins at 0.6 s and lives
        // 2.4 s. Until its start a puff has t <= 0 and is skipped.
        const float start = 0.12f * static_cast<float>(i);
        const float t = (age - start) / static_cast<float>(kSmokeSeconds - start);
        if (t <= 0.0f || t >= 1.0f) {
            continue;
        }
        // Steps of 2.4 radians, about 137 degrees, scatter the puffs around the centre without
        // stacking them in one direction.
        const float angle = 2.4f * static_cast<float>(i);
        const glm::vec3 drift(std::cos(angle) * size * 0.35f, 0.0f, std::sin(angle) * size * 0.35f);
        const glm::vec3 at = e.centre + drift * t + glm::vec3(0.0f, size * (0.3f + 2.2f * t), 0.0f);
        const float grey = 0.22f + 0.1f * static_cast<float>(i % 3);
        out.push_back(
            {at, at, size * (0.45f + 0.6f * t), {grey, grey, grey, 0.55f * (1.0f - t)}, false});
    }
    const float t = age / static_cast<float>(kFireballSeconds);
    if (t < 1.0f) {
        // The square root makes the ball swell fast and then settle: 0.4 of full size at the
        // start, 0.7 after a quarter of its life, 1.0 at the end.
        const float grow = 0.4f + 0.6f * std::sqrt(t);
        out.push_back(
            {e.centre, e.centre, size * grow, {1.0f, 0.45f, 0.1f, 0.75f * (1.0f - t)}, false});
        out.push_back({e.centre,
                       e.centre,
                       size * grow * 0.55f,
                       {1.0f, 0.9f, 0.55f, 0.95f * (1.0f - t)},
                       false});
    }
}

}  // namespace fo::frontend
