#pragma once
// What the wallet display needs from the fortune wheel: its label refresh. The wheel
// component derives from this, so the display can hold it without knowing the shop.

#include "platform/engine/Component.h"

class FortuneWheelLabels : public fo::Component {
public:
    // Re-reads the wallet's spins into the wheel's labels and buttons.
    virtual void UpdateButtons() = 0;
};
