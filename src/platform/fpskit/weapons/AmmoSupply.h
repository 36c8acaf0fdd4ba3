#pragma once
// Rounds a weapon does not keep itself but draws from a stock the game holds (the rocket
// launcher fires the wallet's grenades). The game binds both calls; a weapon whose supply is
// not bound has no rounds.

#include <functional>

namespace fo::kit {

struct AmmoSupply {
    // Rounds the stock holds now.
    std::function<int()> count;
    // Takes one round from the stock; false when none was left.
    std::function<bool()> takeOne;

    bool bound() const { return count && takeOne; }
    int Count() const { return count ? count() : 0; }
};

}  // namespace fo::kit
