#pragma once
// The mission countdown. Idle until a task announcement starts it; counts scaled time down
// (so it stands still while the time scale is 0), writes "M:SS" every 0.2 s of game time,
// and when the time left passes zero while a task is still open it fails the level: once
// per scene, whatever later countdowns do.
//
// The failure goes to the level controller LevelController::share: its TimeOut flag, then the ad
// manager's interstitial request, then its LevelFailMethod. With no live controller or ad
// manager in the scene, each call is logged and skipped.
//
// Put it on an object that stays active: TimerPanel is hidden by the mission banner between
// tasks, and a countdown on it would stop with it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <string>

namespace fo {
class GameObject;
class Text;
}  // namespace fo

class MissionCountdown : public fo::Component {
public:
    static constexpr double kDisplayInterval = 0.2;  // seconds of game time
    static constexpr float kMaxShownSeconds = 59.0f;

    fo::Ref<fo::Text> _TimerLabel;
    static inline fo::Ref<MissionCountdown> _instance;
    float timeLeft = 0.0f;
    bool stop = true;
    float minutes = 0.0f;
    float seconds = 0.0f;
    bool RunOnce = false;
    fo::Ref<fo::GameObject> TimerPanel;

    // (Re)starts the countdown from `from` seconds: one step at once, then every frame.
    void startTimer(float from);

    // The countdown label's text ("" without a label); for automation's `expect timer`.
    std::string TimerText() const;

    std::string TypeName() const override { return "MissionCountdown"; }

protected:
    void Awake() override;
    void Update() override;

private:
    void CountdownStep();
    void TimeOut();
    fo::Routine DisplayRoutine();
    // TaskLeft of the scene's kill counter; 0 (logged) when there is none.
    int OpenTasks() const;
};
