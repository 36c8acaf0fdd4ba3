#pragma once
// A kill zone: whatever enters its trigger collider is destroyed, whatever its tag (objects
// that fall out of the map).

#include "platform/engine/Component.h"

#include <string>

class KillZone : public fo::Component {
public:
    void OnTriggerEnter(fo::Collider& other) override;

    std::string TypeName() const override { return "KillZone"; }
};
