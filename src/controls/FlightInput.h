#pragma once
// The input of flight mode, on the aircraft next to its flight system: "Fire1" held fires
// the current weapon every frame, "Fire2" pressed steps to the next weapon, key C pressed
// switches the camera view (when View is set).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace fo::flight {
class CameraViews;
class FlightSystem;
}  // namespace fo::flight

class FlightInput : public fo::Component {
public:
    fo::Ref<fo::flight::FlightSystem> flight;  // taken at start
    fo::Ref<fo::flight::CameraViews> views;

    std::string TypeName() const override { return "FlightInput"; }

protected:
    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
};
