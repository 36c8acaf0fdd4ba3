#pragma once
// Turns the one gameplay scene into level L (the stored "LevelNumber") when it is created:
// puts the player rig at level L's spawn point with its orientation, activates level L's
// content root, sets the level's enemy and task totals on the kill counter, and shows L on the
// level screen. A level outside 1 to 17 leaves player, content and totals as the scene made
// them, and is logged. Before the first frame it copies the counter's totals into its running
// counts.
//
// The kill counter must be created before this component (its shared instance is read at
// creation).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace fo {
class GameObject;
class Text;
class Transform;
namespace kit {
class WeaponInventory;
}  // namespace kit
}  // namespace fo

class LevelLayout : public fo::Component {
public:
    int PlayerCurrentPosIndex = 0;   // the stored level number L
    fo::Ref<fo::GameObject> Player;  // the player rig
    // Spawn point of level L at L - 1. Scene objects whose transforms give position and
    // orientation; both lists hold at least 17 entries.
    std::vector<fo::Ref<fo::GameObject>> PlayerPositions;
    std::vector<fo::Ref<fo::GameObject>> LevelScontent;  // content root of level L at L - 1
    fo::Ref<fo::kit::WeaponInventory> _playerweapons;    // found before the first frame
    fo::Ref<fo::Text> LevelNumber;

    // Applies the level table for PlayerCurrentPosIndex.
    void PlayerPosintingMethod();

    std::string TypeName() const override { return "LevelLayout"; }

protected:
    void Awake() override;
    void Start() override;
};
