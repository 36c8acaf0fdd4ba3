#pragma once
// Turns its object about its own vertical axis by speed degrees per second of game time while
// enabled (the escape helicopter's rotors, switched on when the player boards; an attack
// helicopter's, which tilt with it as it noses over).

#include "platform/engine/Component.h"

class RotorSpinner : public fo::Component {
public:
    float speed = 720.0f;  // degrees per second

    std::string TypeName() const override { return "RotorSpinner"; }

protected:
    void Update() override;
};
