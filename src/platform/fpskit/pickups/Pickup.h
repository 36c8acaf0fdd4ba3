#pragma once
// Something the player takes with the use action (Player::UseNearest finds objects tagged
// "Usable" that carry a Pickup). A disabled pickup cannot be used.

#include "platform/engine/Component.h"

namespace fo::kit {

class Player;

class Pickup : public Component {
public:
    // True when the use did something (even if only to report that ammunition is full).
    virtual bool Use(Player& player) = 0;
};

}  // namespace fo::kit
