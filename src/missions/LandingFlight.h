#pragma once
// Flies its object in a straight line from where it is when first enabled to the landing
// point over flightSeconds of game time (frozen while the time scale is 0), then sets it
// exactly on the landing point. Enabling it sets the time scale to 1.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

class LandingFlight : public fo::Component {
public:
    fo::Ref<fo::GameObject> landingPoint;
    double flightSeconds = 50.0;

    bool reached() const { return reached_; }

    std::string TypeName() const override { return "LandingFlight"; }

protected:
    void OnEnable() override;

private:
    fo::Routine Fly(glm::vec3 start, glm::vec3 end);

    bool started_ = false;
    bool reached_ = false;
};
