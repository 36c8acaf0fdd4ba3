#pragma once
// Where a game keeps the stats of its weapons. The kit builds the player's weapons from the
// order a source gives (entry 0 the kit's first slot, entries 1..11 the shop's weapon numbers,
// then the kit's extras), so a game tunes its guns in its own content without the kit knowing
// the game. A game hands its source in through PlayerRigOptions.

#include "platform/fpskit/weapons/WeaponCatalog.h"

#include <vector>

namespace fo::kit {

class WeaponStatsSource {
public:
    virtual ~WeaponStatsSource() = default;
    // The complete weapon order, as StandardWeaponOrder() lays it out.
    virtual std::vector<WeaponSettings> WeaponOrder() const = 0;
};

}  // namespace fo::kit
