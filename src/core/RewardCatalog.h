#pragma once
// Read-only data of the level-end reward panel (content/rewards.json). Both lists are indexed
// by weapon number; pictures are sprite names the scene resolves.

#include <string>
#include <vector>

class RewardCatalog {
public:
    static constexpr int kGrenadeRewardPicture = 6;
    static constexpr int kHealthBoxRewardPicture = 7;
    static constexpr int kMinimumPictures = 8;

    // The balance a player needs for the weapon panel to offer that weapon.
    std::vector<int> playerPrice;
    // Entry 6 is the grenade-reward picture, entry 7 the health-box-reward picture.
    std::vector<std::string> playerImages;
};
