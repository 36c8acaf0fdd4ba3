/*
 * Turns the kit's firing and explosion events into short-lived records, then turns the live
 * records into glow shapes for the renderer. Update sets the clock, keeps the subscriptions on the
 * current scene's events and drops expired records. Shapes then works out every shape from a
 * record's age alone, so nothing is animated step by step and the same age gives the same picture.
 * Ages are measured against the time of the last Update, so Update belongs before Shapes in a
 * frame. The event callbacks hold a pointer to this object, so they are removed before it goes or
 * changes scene.
 */
#include "frontend/ShotEffects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Camera.h"

#include <algorithm>
#include <cmath>

namespace fo::frontend {
namespace {

// Length of the aim ray, and how far from the eye a tracer ends when the ray meets nothing.
constexpr float kReach = 200.0f;
constexpr float kSkipNear = 1.5f;
constexpr float kTracerStreak = 3.5f;  // metres of a soldier's tracer lit at once
constexpr float kGravity = 9.81f;

// The "Muzzle" mark of the weapon in hand: the only one under the camera on an active weapon.
const GameObject* ActiveMuzzle(const GameObject& root) {
    // Depth first. An inactive child is skipped with everything under it, so the mark of a
    // holstered weapon is not found even if the mark itself is active.
    for (const auto& child : root.children()) {
        if (!child->activeSelf()) {
            continue;
        }
        if (child->name() == "Muzzle") {
            return child.get();
        }
        if (const GameObject* found = ActiveMuzzle(*child)) {
            return found;
        }
    }
    return nullptr;
}

// Not clamped: below 0 for something yet to start and above 1 once it is over, so callers check
// the range or the age themselves.
float Fraction(double age, double life) {
    return static_cast<float>(age / life);
}

}  // namespace

ShotEffects::~ShotEffects() {
    Unsubscribe();
}

// If the events object has already gone there is nothing to remove from, and only the handles are
// cleared. Calling it twice does no harm.
void ShotEffects::Unsubscribe() {
    if (kit::KitEvents* events = events_.Get()) {
        events->bulletFired.RemoveListener(listener_);
        events->soldierFired.RemoveListener(soldierListener_);
        events->exploded.RemoveListener(explosionListener_);
    }
    events_.Reset();
    listener_ = 0;
    soldierListener_ = 0;
    explosionListener_ = 0;
}

void ShotEffects::Update(Engine& engine) {
    now_ = engine.time().unscaledTime;
    // Without following_, a scene that has no kit events would look the same as one whose events
    // went away, and would be searched again every frame.
    const bool lost = following_ && !events_.Get();
    if (!looked_ || lost || engine.ScenesLoaded() != scenesLoadedAtLook_) {
        looked_ = true;
        scenesLoadedAtLook_ = engine.ScenesLoaded();
        Follow(engine, kit::KitEvents::Find(engine));
    }
    // A player's shot is kept as long as its spark, so a flash or tracer lifetime longer than the
    // spark's is cut short here. Smoke bounds an explosion's other parts in the same way.
    std::erase_if(shots_, [this](const Shot& s) { return now_ - s.firedAt > lifetimes_.spark; });
    std::erase_if(soldierShots_,
                  [this](const Shot& s) { return now_ - s.firedAt > lifetimes_.soldierTracer; });
    std::erase_if(explosions_,
                  [this](const Explosion& e) { return now_ - e.wentOffAt > lifetimes_.smoke; });
}

void ShotEffects::Follow(Engine& engine, kit::KitEvents* current) {
    // When the held events have died and none replace them, both pointers are null but following_
    // is still true, so this does not return and the old scene's effects are cleared.
    if (current == events_.Get() && following_ == (current != nullptr)) {
        return;
    }
    following_ = current != nullptr;
    // Must come before events_ is reassigned, as it removes the callbacks from the events held
    // until now.
    Unsubscribe();
    shots_.clear();
    soldierShots_.clear();
    explosions_.clear();
    // A shot fired in the previous scene must not kick the gun in the new one.
    lastPlayerShot_ = -1e9;
    if (current) {
        events_ = current;
        // The callbacks keep a reference to the engine, so it has to outlive the subscription.
        listener_ = current->bulletFired.AddListener([this, &engine] { OnFired(engine); });
        soldierListener_ =
            current->soldierFired.AddListener([this, &engine](glm::vec3 muzzle, glm::vec3 end) {
                soldierShots_.push_back({muzzle, end, false, engine.time().unscaledTime});
            });
        explosionListener_ =
            current->exploded.AddListener([this, &engine](glm::vec3 centre, float radius) {
                explosions_.push_back({centre, radius, engine.time().unscaledTime});
            });
    }
}

void ShotEffects::OnFired(Engine& engine) {
    // Noted before the camera check, so the recoil still plays when there is no camera to place a
    // tracer from.
    lastPlayerShot_ = engine.time().unscaledTime;
    Camera* camera = Camera::Main(engine);
    if (!camera) {
        return;
    }
    const Transform& view = camera->transform();
    // The weapon in hand marks its muzzle; without one, right of and below the eye.
    const GameObject* marked = ActiveMuzzle(camera->gameObject());
    const glm::vec3 muzzle =
        marked ? marked->transform().Position()
               : view.Position() + view.Right() * 0.22f - view.Up() * 0.17f + view.Forward() * 0.9f;
    glm::vec3 end = view.Position() + view.Forward() * kReach;
    bool hit = false;
    bool flesh = false;
    if (auto* physics = engine.services().Get<PhysicsWorld>()) {
        // Cast from a little ahead of the eye: the player's own body and gun are not targets.
        const glm::vec3 from = view.Position() + view.Forward() * kSkipNear;
        if (auto found = physics->Raycast(from, view.Forward(), kReach)) {
            end = found->point;
            hit = true;
            flesh = found->gameObject && (found->gameObject->layer() == Layer::kEnemy ||
                                          found->gameObject->layer() == Layer::kDeadEnemy);
        }
    }
    // Both ends are world positions fixed at the moment of firing; the effect does not follow the
    // gun as the player turns.
    shots_.push_back({muzzle, end, hit, engine.time().unscaledTime, flesh});
}

// Rounds to the nearest whole number, halves upward: 14 chunks at detail 0.25 is 3.5, which gives
// 4. Detail 0 gives none.
int ShotEffects::Share(int most) const {
    return static_cast<int>(std::lround(most * detail_));
}

void ShotEffects::Shapes(std::vector<Glow>& out) const {
    out.clear();
    for (const Shot& s : shots_) {
        AddPlayerShot(s, out);
    }
    for (const Shot& s : soldierShots_) {
        AddSoldierShot(s, out);
    }
    for (const Explosion& e : explosions_) {
        AddExplosionShapes(e, out);
    }
}

void ShotEffects::AddPlayerShot(const Shot& s, std::vector<Glow>& out) const {
    const double age = now_ - s.firedAt;
    if (age < lifetimes_.playerFlash) {
        // Drawn with the weapon in hand, over the world.
        out.push_back(
            {s.muzzle, s.muzzle, 0.04f, {1.0f, 0.62f, 0.2f, 0.6f}, GlowShape::Sphere, true});
        // A smaller, paler core inside the orange flash.
        out.push_back(
            {s.muzzle, s.muzzle, 0.018f, {1.0f, 0.95f, 0.7f, 0.95f}, GlowShape::Sphere, true});
    }
    if (age < lifetimes_.playerTracer) {
        // The tracer starts a little ahead of the muzzle so it does not hide the flash.
        const glm::vec3 start = s.muzzle + (s.end - s.muzzle) * 0.05f;
        out.push_back({start, s.end, 0.008f, {1.0f, 0.8f, 0.4f, 0.6f}, GlowShape::Beam});
    }
    // At zero detail the spark shows for only half its life. Its fade still runs over the whole
    // life, so it vanishes at half strength.
    if (s.hit && (detail_ > 0.0f || age < lifetimes_.spark * 0.5)) {
        // Far sparks grow a little so a hit down range still reads.
        const float fade = 1.0f - Fraction(age, lifetimes_.spark);
        // A hit 50 m away gives 0.1 + 0.3 = 0.4, drawn at 0.64 when fresh and shrinking towards
        // 0.24.
        const float size = 0.1f + glm::length(s.end - s.muzzle) * 0.006f;
        // A soldier hit shows a dark red burst; anything else throws sparks.
        const glm::vec4 colour = s.flesh ? glm::vec4(0.55f, 0.05f, 0.04f, 0.85f * fade)
                                         : glm::vec4(1.0f, 0.55f, 0.15f, 0.8f * fade);
        out.push_back({s.end, s.end, size * (0.6f + fade), colour});
    }
}

void ShotEffects::AddSoldierShot(const Shot& s, std::vector<Glow>& out) const {
    const double age = now_ - s.firedAt;
    if (age < lifetimes_.soldierFlash) {
        const float fade = 1.0f - Fraction(age, lifetimes_.soldierFlash);
        out.push_back(
            {s.muzzle, s.muzzle, 0.28f * (0.6f + 0.4f * fade), {1.0f, 0.6f, 0.15f, 0.7f * fade}});
        out.push_back({s.muzzle, s.muzzle, 0.12f, {1.0f, 0.95f, 0.7f, 0.95f * fade}});
    }
    // A short bright streak runs from the muzzle to where the round went.
    const glm::vec3 along = s.end - s.muzzle;
    const float length = glm::length(along);
    // Too short to have a direction; dividing by this length below would give an invalid one.
    if (length < 1e-3f) {
        return;
    }
    const float t = Fraction(age, lifetimes_.soldierTracer);
    // On a 35 m path at half life the head is at 21 m and the tail at 17.5 m. Near the end the
    // head stops at 35 m and the streak rests on the last 3.5 m. A path shorter than the streak is
    // lit whole.
    const float head = std::min(length, length * t + kTracerStreak);
    const float tail = std::max(0.0f, head - kTracerStreak);
    const glm::vec3 dir = along / length;
    out.push_back({s.muzzle + dir * tail,
                   s.muzzle + dir * head,
                   0.018f,
                   {1.0f, 0.85f, 0.45f, 0.85f},
                   GlowShape::Beam});
}

void ShotEffects::AddExplosionShapes(const Explosion& e, std::vector<Glow>& out) const {
    const double age = now_ - e.wentOffAt;
    // A blast's look is sized by its reach, within what reads at play distances.
    const float size = glm::clamp(e.radius * 0.4f, 0.8f, 4.0f);
    // Smoke first: the fireball glows through it while both are up.
    const int puffs = Share(kSmokePuffs);
    for (int i = 0; i < puffs; ++i) {
        // Puffs start a tenth of a second apart but all end together when the smoke's life is
        // over, so later ones rise and fade faster.
        const double start = 0.1 * i;
        const float t = Fraction(age - start, lifetimes_.smoke - start);
        if (t <= 0.0f || t >= 1.0f) {
            continue;
        }
        // About 137 degrees between neighbours, which keeps successive puffs from lining up
        // however many are drawn.
        const float angle = 2.4f * static_cast<float>(i);
        const glm::vec3 drift(std::cos(angle) * size * 0.4f, 0.0f, std::sin(angle) * size * 0.4f);
        const glm::vec3 at = e.centre + drift * t + glm::vec3(0.0f, size * (0.3f + 2.2f * t), 0.0f);
        const float grey = 0.2f + 0.08f * static_cast<float>(i % 3);
        out.push_back({at, at, size * (0.45f + 0.7f * t), {grey, grey, grey, 0.6f * (1.0f - t)}});
    }
    AddDebris(e, size, out);
    const float t = Fraction(age, lifetimes_.fireball);
    if (t < 1.0f) {
        // The square root makes it swell quickly and then slow: 0.7 of full size after a quarter
        // of its life.
        const float grow = 0.4f + 0.6f * std::sqrt(t);
        out.push_back({e.centre, e.centre, size * grow, {1.0f, 0.45f, 0.1f, 0.75f * (1.0f - t)}});
        out.push_back(
            {e.centre, e.centre, size * grow * 0.55f, {1.0f, 0.9f, 0.55f, 0.95f * (1.0f - t)}});
    }
    // The flash: a white burst far bigger than the fireball, gone in a moment.
    const float flash = Fraction(age, lifetimes_.blastFlash);
    if (flash < 1.0f) {
        out.push_back({e.centre,
                       e.centre,
                       size * (1.6f + 0.8f * flash),
                       {1.0f, 0.97f, 0.85f, 0.9f * (1.0f - flash)}});
    }
}

// Each chunk's path is computed from its index and the blast's age, so no chunk needs stored state
// and its flight is the same every frame.
void ShotEffects::AddDebris(const Explosion& e, float size, std::vector<Glow>& out) const {
    const float age = static_cast<float>(now_ - e.wentOffAt);
    if (age >= lifetimes_.debris) {
        return;
    }
    const int chunks = Share(kDebrisChunks);
    // Stands in for the ground, with no look at the real surface. Only the height is held there,
    // so a landed chunk keeps sliding outward.
    const float floor = e.centre.y - size * 0.3f;
    for (int i = 0; i < chunks; ++i) {
        // Each chunk's own direction and speed, spread evenly round the blast.
        const float around = 2.39996f * static_cast<float>(i);
        // The fractional part scatters the values without a random generator: up stays from 0.45
        // to below 0.95, and chunk 1 gets about 0.76. What is left of 1 goes sideways, so steep
        // chunks travel less far.
        const float up = 0.45f + 0.5f * std::fmod(0.618f * static_cast<float>(i), 1.0f);
        const float speed = size * (3.0f + 2.5f * std::fmod(0.37f * static_cast<float>(i), 1.0f));
        const glm::vec3 velocity =
            glm::vec3(std::cos(around) * (1.0f - up), up, std::sin(around) * (1.0f - up)) * speed;
        glm::vec3 at =
            e.centre + velocity * age - glm::vec3(0.0f, 0.5f * kGravity * age * age, 0.0f);
        at.y = std::max(at.y, floor);
        const float hot = std::max(0.0f, 1.0f - age / 0.35f);  // glows, then goes dark
        // Solid for the first three quarters of its life, then fades: with a life of 2 s it is 1
        // at 1.5 s and 0.5 at 1.75 s.
        const float fade =
            std::min(1.0f, 4.0f * (1.0f - age / static_cast<float>(lifetimes_.debris)));
        const glm::vec4 colour(0.18f + 0.8f * hot, 0.15f + 0.4f * hot, 0.12f + 0.05f * hot, fade);
        // The spin rate grows with the index, so the chunks do not tumble in step.
        out.push_back({at,
                       {age * (6.0f + i), 0.0f, 0.0f},
                       size * (0.12f + 0.05f * static_cast<float>(i % 3)),
                       colour,
                       GlowShape::Chunk});
    }
}

}  // namespace fo::frontend
