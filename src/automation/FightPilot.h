#pragma once
// The frame harness's player: walks the navigation mesh towards the nearest live soldier of
// the level (the helicopter once the soldiers are down), stops and aims once the target is in
// plain sight and in range, and leaves the shooting to automatic fire, as a player who chose it
// would. It steers through the same virtual inputs the on-screen stick writes and turns with
// the kit's aim, so the level's soldiers see, hunt and shoot a player who is really moving.
//
// Step() runs between frames, outside the timed part; it allocates only while its buffers grow.
// The frame harness and the window's render benchmark both play with it.

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace fo {
class Engine;
class GameObject;
namespace kit {
class Player;
}  // namespace kit
}  // namespace fo

namespace fo::automation {

class Driver;

// From the briefing into play as a player gets there: OK, then automatic fire when the
// fire-mode choice asks. False, with the reason in `error`, unless the level's content
// ("Levels") is then live.
bool EnterPlay(Driver& driver, Engine& engine, std::string* error);

class FightPilot {
public:
    explicit FightPilot(Engine& engine) : engine_(engine) {}

    // Chooses a target and sets the stick and the aim for the next frame. False when nothing
    // is left to fight.
    bool Step();

    // A new player (a replay): the hit points start over, the tally of losses goes on.
    void StartOver() { lastHitPoints_ = -1.0f; }

    // Hit points the player lost so far; the pilot heals the player back well before death so
    // that the run goes on, and counts what was lost.
    float healthLost() const { return healthLost_; }

private:
    GameObject* NearestTarget(const glm::vec3& from) const;
    bool InPlainSight(const glm::vec3& eye, const glm::vec3& point) const;
    void WalkTowards(kit::Player& player, const glm::vec3& goal);
    void SetStick(float forward);
    void KeepAlive(kit::Player& player);

    Engine& engine_;
    std::vector<glm::vec3> corners_;
    float lastHitPoints_ = -1.0f;
    float healthLost_ = 0.0f;
};

}  // namespace fo::automation
