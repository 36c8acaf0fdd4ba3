#pragma once
// Turns the one gameplay scene into level L (the stored "LevelNumber") when it is created:
// puts the player rig at level L's spawn point with its orientation, activates level L's
// content root, sets the level's enemy and task totals (from the level content) on the run's
// kill counter, and shows L on the level screen. A level outside the content is logged and
// leaves content and totals as the scene made them; the player stands at level 1's spawn,
// which the content checks keep clear of the map's solids. Before the first frame it copies
// the counter's totals into its running counts.
//
// The kill counter must be in the level run before this component is created.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace fo {
class GameObject;
class Text;
}  // namespace fo

struct GameContent;
struct LevelRun;

class LevelLayout : public fo::Component {
public:
    LevelLayout(std::shared_ptr<LevelRun> run = nullptr, const GameContent* content = nullptr)
        : run_(std::move(run)), content_(content) {}

    int level = 0;  // the stored level number L
    fo::Ref<fo::GameObject> playerRig;
    // Spawn point of level L at L - 1. Scene objects whose transforms give position and
    // orientation; both lists hold an entry per level.
    std::vector<fo::Ref<fo::GameObject>> spawnPoints;
    std::vector<fo::Ref<fo::GameObject>> contentRoots;  // content root of level L at L - 1
    fo::Ref<fo::Text> levelLabel;                       // shows L

    // Lays out `level` from the level content.
    void ApplyLevel();

    std::string TypeName() const override { return "LevelLayout"; }

protected:
    void Awake() override;
    void Start() override;

private:
    // Puts the player rig at the spawn point of `spawnLevel`, with its orientation.
    void PlacePlayerAt(int spawnLevel);

    std::shared_ptr<LevelRun> run_;
    const GameContent* content_;
};
