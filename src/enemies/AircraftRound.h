#pragma once
// A round fired by an enemy aircraft: it flies straight along its nose, checking the way
// ahead every physics step, and sends "Damage" to the first thing it hits (the player takes
// it through the kit's damage message, with the point the round was fired from as the hit's
// origin). It goes on the hit or at the end of its life.

#include "platform/engine/Component.h"

#include <glm/glm.hpp>

class AircraftRound : public fo::Component {
public:
    float speed = 80.0f;
    float damage = 5.0f;
    float lifetime = 3.0f;

    std::string TypeName() const override { return "AircraftRound"; }

protected:
    void FixedUpdate() override;

private:
    float age_ = 0.0f;
    glm::vec3 firedFrom_{0.0f};
    bool spent_ = false;
};

inline constexpr const char* kAircraftRoundTemplate = "AircraftRound";
