#pragma once
// Feeds the level run's objective counters (ObjectiveCounters) from the shooter kit: the scene's
// KitEvents for hurt, bullets, head shots, blasts, health and weapon pickups, and each enemy
// soldier's death event for kills. One per gameplay scene; it subscribes before its first
// frame and unsubscribes when it goes.
//
// Kills are counted right after the soldier's other death listeners (the kill counter's
// OnEnemyDown): the scene binds those when it builds the soldiers, before this component starts.
// Soldiers of the player's side are not enemies and are not counted.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace fo::kit {
class KitEvents;
class Soldier;
}  // namespace fo::kit

struct LevelRun;

class ObjectiveCounterFeed : public fo::Component {
public:
    explicit ObjectiveCounterFeed(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    // The explosive names the kit reports for the two kinds of blast that count.
    static constexpr const char* kGrenadeName = "Grenade(Clone)";
    static constexpr const char* kBarrelTag = "Barrel";

    // Adds the kill count to one soldier's death event (the scene calls it for soldiers it
    // creates after this component started; those found at start are bound already).
    void CountKillsOf(fo::kit::Soldier& soldier);

    std::string TypeName() const override { return "ObjectiveCounterFeed"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BindKitEvents(fo::kit::KitEvents& events);
    void BindSoldiers();

    std::shared_ptr<LevelRun> run_;
    fo::Ref<fo::kit::KitEvents> events_;
    std::vector<fo::Ref<fo::kit::Soldier>> counted_;  // soldiers whose deaths are counted
    fo::Event<>::Id damaged_ = 0, bullet_ = 0, headShot_ = 0, blast_ = 0, health_ = 0, weapon_ = 0;
};
