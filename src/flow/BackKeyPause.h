#pragma once
// The level in play as the back key and the mouse look see it: the floor layer of the input
// rig's back stack, where back presses the pause control, as the player's own press would.
// The level is in play while time runs, the pause control is usable and none of the screens
// over play (briefing, fire-mode choice, level end, loading) is up; anything above it on the
// stack (a panel, a dialog, an ad) takes the key instead. The key pauses only when the level
// was in play on the frame before as well: the press that resumed it must not pause it again.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/touchinput/BackStack.h"
#include "platform/ui/Button.h"

#include <string>
#include <vector>

class BackKeyPause : public fo::Component {
public:
    fo::Ref<fo::Button> pauseButton;  // the level screen's pause control
    // Screens over play; while one is up the level is not in play.
    std::vector<fo::Ref<fo::GameObject>> screensOverPlay;

    std::string TypeName() const override { return "BackKeyPause"; }

    // Time runs, the pause control is usable and no screen is over play.
    bool InPlay() const;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool wasInPlay_ = false;
    fo::touch::BackStack::LayerId layer_ = 0;
};
