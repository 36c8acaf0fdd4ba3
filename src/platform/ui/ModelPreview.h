#pragma once
// A 3D model shown inside a user-interface element's rectangle, turning slowly on its
// vertical axis (a weapon on the shop's display). It draws where its element is drawn, so
// panels above it cover it as they cover any picture; it shows while its object is active.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/ui/ModelPart.h"

#include <string>
#include <vector>

namespace fo {

class ModelPreview : public Component {
public:
    std::vector<ModelPart> parts;  // in the model's own frame, as content gives them
    float turnSpeed = 25.0f;       // degrees a second about the vertical axis
    float startYaw = -70.0f;       // degrees; side on, muzzle to the right, when shown

    // Degrees about the vertical axis at unscaled time `now`: each showing starts side on.
    float YawAt(double now) const {
        return startYaw + turnSpeed * static_cast<float>(now - shownAt_);
    }

    std::string TypeName() const override { return "ModelPreview"; }

protected:
    void OnEnable() override { shownAt_ = engine().time().unscaledTime; }

private:
    double shownAt_ = 0.0;
};

}  // namespace fo
