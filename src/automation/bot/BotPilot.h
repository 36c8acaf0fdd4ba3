#pragma once
// The autopilot in a level: what it does each frame with what a player knows. It fights the
// enemies in its view once it has had its reaction time, turning the view with the look pad
// at the profile's turn speed and aiming with the profile's error, and leaves the shooting
// to automatic fire; it heals with a health box when hurt, turns towards the way a hit came
// from, and otherwise walks the navigation mesh to the radar's marks, where it last saw an
// enemy, or the parts of the map it has not been to yet.

#include "automation/bot/BotHands.h"
#include "automation/bot/BotProfile.h"
#include "automation/bot/BotSight.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <vector>

namespace fo {
class Engine;
class GameObject;
namespace kit {
class Player;
}  // namespace kit
}  // namespace fo

namespace fo::automation {

class BotPilot {
public:
    BotPilot(Engine& engine, BotHands& hands, const BotProfile& profile)
        : engine_(engine), hands_(hands), profile_(profile) {}

    // A new level run: what it knew of the last one is forgotten.
    void StartLevel();
    // One frame of play of `dt` seconds.
    void Step(kit::Player& player, float dt);

    float healthLost() const { return healthLost_; }

private:
    struct Seen {
        double since = 0.0;        // when it came into view
        glm::vec2 aimError{0.0f};  // degrees of yaw and pitch of this target's miss
    };
    const SeenEnemy* ChooseTarget(double now);
    void Fight(kit::Player& player, const SeenEnemy& target, float dt);
    void Walk(kit::Player& player, float dt);
    std::optional<glm::vec3> NextGoal(const kit::Player& player);
    void PlanExploration(glm::vec3 from);
    bool GivenUp(glm::vec3 point);
    glm::vec3 NextCorner(glm::vec3 from, glm::vec3 goal);
    void TurnTowards(const kit::Player& player, glm::vec3 point, float dt, float errorYaw = 0,
                     float errorPitch = 0);
    void MoveTowards(const kit::Player& player, glm::vec3 point);
    void KeepCount(const kit::Player& player);
    void HealIfHurt(const kit::Player& player);
    int HealthBoxesShown() const;
    void UseWhatIsMarked(const kit::Player& player);
    float DegreesPerPixel(const kit::Player& player);
    void FeelTheLook(const kit::Player& player);

    Engine& engine_;
    BotHands& hands_;
    const BotProfile& profile_;
    std::vector<SeenEnemy> seen_;
    std::map<const GameObject*, Seen> inView_;
    std::optional<glm::vec3> lastSighting_;
    std::vector<glm::vec3> unexplored_;
    std::vector<glm::vec3> corners_;
    std::optional<glm::vec3> goal_;
    struct GivenUpGoal {
        glm::vec3 at{0.0f};
        double until = 0.0;
    };
    std::vector<GivenUpGoal> givenUp_;
    glm::vec3 progressFrom_{0.0f};
    double progressAt_ = 0.0;
    double lastHeal_ = -10.0;
    double lastUse_ = -10.0;
    double lastHitMark_ = -10.0;  // when the crosshair last showed a hit
    double scanUntil_ = 0.0;
    float lastHitPoints_ = -1.0f;
    float healthLost_ = 0.0f;
    bool planned_ = false;
    float feltDegreesPerPixel_ = 0.0f;  // 0 until the first drag
    float lookSent_ = 0.0f;             // pixels of yaw the last frame's drag asked for
    float lookYaw_ = 0.0f;              // the view's yaw before that drag
};

}  // namespace fo::automation
