#include "automation/bot/BotPilot.h"

#include "flow/PlayFeedbackHud.h"
#include "missions/HealButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/player/FirstPersonMovement.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/Weapon.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/navigation/NavMesh.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fo::automation {
namespace {

constexpr const char* kHealButton = "GamePlayCanvas/GamePlayPanel/HealButton";
constexpr const char* kUseButton = "GamePlayCanvas/GamePlayPanel/UseButton";
constexpr const char* kLookPad = "GamePlayCanvas/GamePlayPanel/LookPad";
// The map a player walks: points of the mesh this far apart, within this reach of the start.
constexpr float kExploreSpacing = 14.0f;
constexpr float kExploreReach = 140.0f;
// A goal this near is reached; a corner this near is passed.
constexpr float kGoalReached = 1.5f;
constexpr float kCornerPassed = 0.8f;
constexpr float kLastSteps = 4.0f;
// Walking that gains less than this in this time is stuck: the goal is given up.
constexpr float kStuckDistance = 0.6f;
constexpr double kStuckSeconds = 3.0;
// After a goal, a look around of this long.
constexpr double kScanSeconds = 2.0;
// A goal given up is not tried again for this long, nor any within this distance of it.
constexpr double kGiveUpSeconds = 30.0;
constexpr float kGivenUpNear = 4.0f;
constexpr double kHealEvery = 1.0;
// The use button reaches things this near; a player presses it again after a while.
constexpr float kUseReach = 2.5f;
constexpr double kUseEvery = 0.75;
constexpr double kPressSeconds = 0.12;
constexpr float kInsideRange = 0.75f;
constexpr double kNoHitSeconds = 3.0;
// A drag this long tells how far the pad turns the view.
constexpr float kFeelFromPixels = 3.0f;

float Wrap(float degrees) {
    while (degrees > 180.0f) {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

float YawOf(glm::vec3 d) {
    return glm::degrees(std::atan2(d.x, d.z));
}

float PitchOf(glm::vec3 d) {  // positive looks down, as the movement counts it
    return glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
}

float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace

void BotPilot::StartLevel() {
    inView_.clear();
    lastSighting_.reset();
    unexplored_.clear();
    goal_.reset();
    givenUp_.clear();
    planned_ = false;
    lastHitPoints_ = -1.0f;
    healthLost_ = 0.0f;
    scanUntil_ = 0.0;
    hands_.LiftAll();
}

void BotPilot::Step(kit::Player& player, float dt) {
    const double now = engine_.time().time;
    if (!planned_) {
        PlanExploration(player.transform().Position());
        planned_ = true;
    }
    KeepCount(player);
    FeelTheLook(player);
    HealIfHurt(player);
    UseWhatIsMarked(player);
    SeeEnemies(engine_, player, seen_);
    if (const SeenEnemy* target = ChooseTarget(now)) {
        lastSighting_ = target->object->transform().Position();
        Fight(player, *target, dt);
        return;
    }
    Walk(player, dt);
}

// The nearest enemy that has been in view for the reaction time; the ones out of view are
// forgotten, so one coming back takes the reaction time again.
const SeenEnemy* BotPilot::ChooseTarget(double now) {
    std::map<const GameObject*, Seen> still;
    const SeenEnemy* chosen = nullptr;
    for (const SeenEnemy& enemy : seen_) {
        auto it = inView_.find(enemy.object);
        Seen seen;
        if (it != inView_.end()) {
            seen = it->second;
        } else {
            seen.since = now;
            auto& random = engine_.random();
            const float e = profile_.aimErrorDegrees;
            seen.aimError = {random.Range(-e, e), random.Range(-e, e) * 0.5f};
        }
        still[enemy.object] = seen;
        if (!chosen && now - seen.since >= profile_.reactionSeconds) {
            chosen = &enemy;
        }
    }
    inView_ = std::move(still);
    return chosen;
}

// Turns onto the target (its miss shrinking as the aim settles) and closes in to the
// engage distance; automatic fire shoots once the aim is on it within the gun's range.
void BotPilot::Fight(kit::Player& player, const SeenEnemy& target, float dt) {
    Seen& seen = inView_[target.object];
    seen.aimError *= std::max(0.0f, 1.0f - dt * 1.5f);
    TurnTowards(player, target.aimPoint, dt, seen.aimError.x, seen.aimError.y);
    // Automatic fire opens up only within the gun's range: the bot closes in to well inside
    // it, as a player learns from the gun that stays silent.
    float near = profile_.engageDistance;
    if (const auto* inventory = engine_.FindObjectOfType<kit::WeaponInventory>()) {
        if (const kit::Weapon* gun = inventory->current()) {
            near = std::min(near, gun->effectiveRange * kInsideRange);
        }
    }
    if (target.aircraft) {
        near = 0.0f;
    }
    // No hit mark for a while on this target: the gun stays silent or the shots strike cover.
    // The bot moves on him, side-stepping, for another line of fire.
    const double now = engine_.time().time;
    if (auto* hud = engine_.FindObjectOfType<PlayFeedbackHud>();
        hud && hud->feedback().hitMarkStrength() > 0.0f) {
        lastHitMark_ = now;
    }
    const glm::vec3 position = player.transform().Position();
    const glm::vec3 way = NextCorner(position, target.object->transform().Position());
    if (now - std::max(lastHitMark_, seen.since) > kNoHitSeconds) {
        glm::vec3 to = way - position;
        to.y = 0.0f;
        const glm::vec3 side = glm::normalize(glm::vec3(to.z, 0.0f, -to.x) + glm::vec3(1e-4f));
        const float sway = std::sin(static_cast<float>(now) * 1.3f) > 0.0f ? 1.0f : -1.0f;
        MoveTowards(player, position + glm::normalize(to + glm::vec3(1e-4f)) + side * sway);
        return;
    }
    if (target.distance > near) {
        MoveTowards(player, way);
    } else if (player.hitPoints < profile_.coverBelow) {
        // Backs off while still facing the enemy: out of his aim, towards the heal.
        const glm::vec3 away =
            player.transform().Position() - target.object->transform().Position();
        MoveTowards(player, player.transform().Position() + away);
    } else {
        hands_.Stick({0.0f, 0.0f});
    }
}

void BotPilot::Walk(kit::Player& player, float dt) {
    const double now = engine_.time().time;
    const glm::vec3 position = player.transform().Position();
    // A hit from out of view: the HUD shows the way to the shooter.
    if (auto* hud = engine_.FindObjectOfType<PlayFeedbackHud>()) {
        if (hud->feedback().directionStrength() > 0.5f) {
            if (auto bearing = hud->feedback().DamageBearing(position, player.AimDirection())) {
                const float yaw = glm::radians(YawOf(player.AimDirection()) + *bearing);
                const glm::vec3 way(std::sin(yaw), 0.0f, std::cos(yaw));
                TurnTowards(player, player.AimOrigin() + way * 10.0f, dt);
                hands_.Stick({0.0f, 0.0f});
                return;
            }
        }
    }
    if (now < scanUntil_) {
        hands_.Stick({0.0f, 0.0f});
        hands_.Look({profile_.turnDegreesPerSecond * 0.6f * dt / DegreesPerPixel(player), 0.0f});
        return;
    }
    if (!goal_ || Flat(position, *goal_) < kGoalReached) {
        if (goal_) {
            scanUntil_ = now + kScanSeconds;
            if (lastSighting_ && Flat(*goal_, *lastSighting_) < kGoalReached) {
                lastSighting_.reset();
            }
        }
        goal_ = NextGoal(player);
        progressFrom_ = position;
        progressAt_ = now;
        if (!goal_) {
            hands_.Stick({0.0f, 0.0f});
            return;
        }
    }
    if (now - progressAt_ > kStuckSeconds) {
        if (Flat(position, progressFrom_) < kStuckDistance) {
            if (lastSighting_ && Flat(*goal_, *lastSighting_) < kGoalReached) {
                lastSighting_.reset();
            }
            // Out of reach from here (a roof, behind a fence): left alone for a while.
            givenUp_.push_back({*goal_, now + kGiveUpSeconds});
            goal_.reset();
            scanUntil_ = now + kScanSeconds;
            hands_.Stick({0.0f, 0.0f});
            return;
        }
        progressFrom_ = position;
        progressAt_ = now;
    }
    // The last steps straight on: a thing to take may lie just off the mesh, by a wall.
    const glm::vec3 next =
        Flat(position, *goal_) < kLastSteps ? *goal_ : NextCorner(position, *goal_);
    TurnTowards(player, glm::vec3(next.x, player.AimOrigin().y, next.z), dt);
    MoveTowards(player, next);
}

// The next corner of the mesh's path to the goal; the goal itself when the mesh has none.
glm::vec3 BotPilot::NextCorner(glm::vec3 from, glm::vec3 goal) {
    if (auto* mesh = engine_.services().Get<NavMesh>()) {
        mesh->CalculatePath(from, goal, corners_);
        for (const glm::vec3& corner : corners_) {
            if (Flat(corner, from) > kCornerPassed) {
                return corner;
            }
        }
    }
    return goal;
}

// Where to walk: the nearest mark on the radar, else where an enemy was last seen, else the
// nearest part of the map not yet walked.
std::optional<glm::vec3> BotPilot::NextGoal(const kit::Player& player) {
    const glm::vec3 position = player.transform().Position();
    if (auto* hud = engine_.FindObjectOfType<PlayFeedbackHud>()) {
        const float range = hud->radarRange();
        std::optional<glm::vec3> nearest;
        for (const RadarMark& mark : hud->radarPicture().marks) {
            const glm::vec3 at = position + glm::vec3(mark.at.x * range, 0.0f, mark.at.y * range);
            if (Flat(at, position) > kGoalReached && !GivenUp(at) &&
                (!nearest || Flat(at, position) < Flat(*nearest, position))) {
                nearest = at;
            }
        }
        if (nearest) {
            return nearest;
        }
    }
    if (lastSighting_ && !GivenUp(*lastSighting_)) {
        return lastSighting_;
    }
    std::erase_if(unexplored_,
                  [&](glm::vec3 p) { return Flat(p, position) < kExploreSpacing * 0.6f; });
    if (unexplored_.empty()) {
        PlanExploration(position);
    }
    auto nearest = std::min_element(
        unexplored_.begin(), unexplored_.end(),
        [&](glm::vec3 a, glm::vec3 b) { return Flat(a, position) < Flat(b, position); });
    if (nearest == unexplored_.end()) {
        return std::nullopt;
    }
    const glm::vec3 goal = *nearest;
    unexplored_.erase(nearest);
    return goal;
}

bool BotPilot::GivenUp(glm::vec3 point) {
    const double now = engine_.time().time;
    std::erase_if(givenUp_, [now](const GivenUpGoal& g) { return g.until < now; });
    return std::any_of(givenUp_.begin(), givenUp_.end(),
                       [point](const GivenUpGoal& g) { return Flat(g.at, point) < kGivenUpNear; });
}

// The mesh's points on a grid around the start: the map as a player learns it.
void BotPilot::PlanExploration(glm::vec3 from) {
    unexplored_.clear();
    auto* mesh = engine_.services().Get<NavMesh>();
    if (!mesh) {
        return;
    }
    const int steps = static_cast<int>(kExploreReach / kExploreSpacing);
    for (int i = -steps; i <= steps; ++i) {
        for (int j = -steps; j <= steps; ++j) {
            const glm::vec3 p = from + glm::vec3(i * kExploreSpacing, 0.0f, j * kExploreSpacing);
            if (auto hit = mesh->SamplePosition(p, kExploreSpacing * 0.4f)) {
                unexplored_.push_back(hit->position);
            }
        }
    }
}

// A drag on the look pad towards the point, no faster than the profile's turn speed.
void BotPilot::TurnTowards(const kit::Player& player, glm::vec3 point, float dt, float errorYaw,
                           float errorPitch) {
    const glm::vec3 want = point - player.AimOrigin();
    const glm::vec3 now = player.AimDirection();
    const float yaw = Wrap(YawOf(want) + errorYaw - YawOf(now));
    const float pitch = PitchOf(want) + errorPitch - PitchOf(now);
    const float most = profile_.turnDegreesPerSecond * dt;
    const glm::vec2 turn(std::clamp(yaw, -most, most), std::clamp(pitch, -most, most));
    // The pad's x turns right; its y raises the view, a negative pitch.
    const glm::vec2 pixels = glm::vec2(turn.x, -turn.y) / DegreesPerPixel(player);
    hands_.Look(pixels);
    lookSent_ = pixels.x;
    lookYaw_ = YawOf(now);
}

// The stick pushed the way of the point as seen from where the player faces.
void BotPilot::MoveTowards(const kit::Player& player, glm::vec3 point) {
    glm::vec3 to = point - player.transform().Position();
    to.y = 0.0f;
    if (glm::length(to) < 1e-3f) {
        hands_.Stick({0.0f, 0.0f});
        return;
    }
    to = glm::normalize(to);
    const glm::vec3 forward = player.transform().Forward();
    const glm::vec3 right = player.transform().Right();
    hands_.Stick({glm::dot(to, glm::vec3(right.x, 0, right.z)),
                  glm::dot(to, glm::vec3(forward.x, 0, forward.z))});
}

void BotPilot::KeepCount(const kit::Player& player) {
    if (lastHitPoints_ >= 0.0f && player.hitPoints < lastHitPoints_) {
        healthLost_ += lastHitPoints_ - player.hitPoints;
    }
    lastHitPoints_ = player.hitPoints;
}

// At a mission object the radar marks (a gun to take, papers, a hostage, a bomb site), the
// use button, pressed again now and then while it stays near.
void BotPilot::UseWhatIsMarked(const kit::Player& player) {
    const double now = engine_.time().time;
    if (now - lastUse_ >= kPressSeconds) {
        hands_.Hold(kUseButton, false);
    }
    auto* hud = engine_.FindObjectOfType<PlayFeedbackHud>();
    if (!hud || now - lastUse_ < kUseEvery) {
        return;
    }
    const glm::vec3 position = player.transform().Position();
    for (const RadarMark& mark : hud->radarPicture().marks) {
        const glm::vec3 at = position + glm::vec3(mark.at.x, 0.0f, mark.at.y) * hud->radarRange();
        if (!mark.onEdge && Flat(at, position) < kUseReach) {
            // A press as a thumb makes it, held over a few frames: the game reads the
            // button held, not a touch that came and went between two frames.
            lastUse_ = now;
            hands_.Hold(kUseButton, true);
            return;
        }
    }
}

void BotPilot::HealIfHurt(const kit::Player& player) {
    const double now = engine_.time().time;
    if (player.hitPoints < profile_.healBelow && now - lastHeal_ > kHealEvery &&
        HealthBoxesShown() > 0) {
        lastHeal_ = now;
        hands_.Tap(kHealButton);
    }
}

// The count on the heal button: the boxes a player sees he has.
int BotPilot::HealthBoxesShown() const {
    const auto* heal = engine_.FindObjectOfType<HealButton>();
    const Text* label = heal ? heal->Healthcount.Get() : nullptr;
    if (!label) {
        return 0;
    }
    int boxes = 0;
    const std::string& text = label->text();
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), boxes);
    return fault == std::errc() && end != text.data() ? boxes : 0;
}

// Degrees the view turns per pixel of look-pad drag: the pad's sensitivity times the
// movement's look sensitivity, the settings a player feels out in the first seconds.
float BotPilot::DegreesPerPixel(const kit::Player& player) {
    if (feltDegreesPerPixel_ > 0.0f) {
        return feltDegreesPerPixel_;
    }
    float pad = 0.1f;
    if (const GameObject* object = engine_.Find(kLookPad)) {
        if (const auto* touchpad = object->GetComponent<touch::VirtualTouchpad>()) {
            pad = touchpad->sensitivity;
        }
    }
    const auto* movement = player.GetComponent<kit::FirstPersonMovement>();
    const float look = movement ? movement->lookSensitivity : 2.0f;
    feltDegreesPerPixel_ = std::max(1e-4f, pad * look);
    return feltDegreesPerPixel_;
}

// The turn the last drag gave, against the pixels it took: the feel for the pad a player
// gets in the first moments, which the settings alone do not give.
void BotPilot::FeelTheLook(const kit::Player& player) {
    if (std::abs(lookSent_) >= kFeelFromPixels && feltDegreesPerPixel_ > 0.0f) {
        const float turned = Wrap(YawOf(player.AimDirection()) - lookYaw_);
        const float felt = turned / lookSent_;
        if (felt > feltDegreesPerPixel_ * 0.2f && felt < feltDegreesPerPixel_ * 5.0f) {
            feltDegreesPerPixel_ += (felt - feltDegreesPerPixel_) * 0.3f;
        }
    }
    lookSent_ = 0.0f;
}

}  // namespace fo::automation
