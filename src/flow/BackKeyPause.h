#pragma once
// The back key (escape) in a level opens the pause panel, as the pause control does, while
// the level is in play: time runs, the pause control is usable and none of the screens over
// play (briefing, fire-mode choice, level end, loading) is up. It acts only when the level
// was in play on the frame before as well: a front end that already handled the same key
// press this frame (resuming, or pausing through the control) must not see the game pause
// again behind it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <string>
#include <vector>

class BackKeyPause : public fo::Component {
public:
    fo::Ref<fo::Button> pauseButton;  // the level screen's pause control
    // Screens over play; while one is up the back key does nothing here.
    std::vector<fo::Ref<fo::GameObject>> screensOverPlay;

    std::string TypeName() const override { return "BackKeyPause"; }

protected:
    void Update() override;

private:
    // Time runs, the pause control is usable and no screen is over play.
    bool InPlay() const;

    bool wasInPlay_ = false;
};
