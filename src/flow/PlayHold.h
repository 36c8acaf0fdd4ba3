#pragma once
// Holds a level in play still while the player cannot see it: while the app is in the
// background or a full-screen ad (the app-open ad on return included) covers a level in play,
// time stands at 0, as the pause control sets it, but without the pause screen and its ad
// sequence; when the app is back and the ad has closed, time runs again. The countdown, the
// soldiers and the helicopters wait with it, so the ad costs the player nothing.

#include "flow/BackKeyPause.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>

class PlayHold : public fo::Component {
public:
    fo::Ref<BackKeyPause> level;  // tells whether the level is in play
    // Whether an ad covers the game; the ad manager's word when unset.
    std::function<bool()> adCovers;

    bool holding() const { return holding_; }

    std::string TypeName() const override { return "PlayHold"; }

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool Covered() const;
    void Follow();

    bool appPaused_ = false;
    bool holding_ = false;
};
