#pragma once
// Switches on a further soldier, for example bound to another soldier's death.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class GameObject;
}

class NextSoldierSwitch : public fo::Component {
public:
    fo::Ref<fo::GameObject> nextSoldier;  // may be empty

    void ActivateNextSoldier();

    std::string TypeName() const override { return "NextSoldierSwitch"; }
};
