#pragma once
// The aircraft's camera views (cockpit, chase, ...): one view object is active at a time;
// SwitchCameras activates the next in the list, wrapping round.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace fo::flight {

class CameraViews : public Component {
public:
    std::vector<Ref<GameObject>> views;
    int index = 0;

    void SwitchCameras();
    // Activates views[index] and deactivates the others.
    void Apply();
    GameObject* CurrentView() const;

    std::string TypeName() const override { return "CameraViews"; }

protected:
    void Start() override { Apply(); }
};

}  // namespace fo::flight
