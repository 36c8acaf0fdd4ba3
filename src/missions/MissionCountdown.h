#pragma once
// The mission countdown. Idle until a task announcement starts it; counts scaled time down
// (so it stands still while the time scale is 0), writes "M:SS" every 0.2 s of game time,
// and when the time left passes zero while a task is still open it fails the level: once
// per scene, whatever later countdowns do.
//
// The failure goes up through the level run: it marks the run timed out, then calls the
// interstitial-request hook, then the level-failed hook. Without a run or a hook, each step
// is logged and skipped.
//
// Put it on an object that stays active: the timer panel is hidden by the mission banner
// between tasks, and a countdown on it would stop with it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <memory>
#include <string>

namespace fo {
class GameObject;
class Text;
}  // namespace fo

struct LevelRun;

class MissionCountdown : public fo::Component {
public:
    static constexpr double kDisplayInterval = 0.2;  // seconds of game time
    static constexpr float kMaxShownSeconds = 59.0f;

    explicit MissionCountdown(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    // ---- set by the scene -------------------------------------------------------------
    fo::Ref<fo::Text> timerLabel;
    fo::Ref<fo::GameObject> timerPanel;
    // ---- the count --------------------------------------------------------------------
    float timeLeft = 0.0f;
    bool stopped = true;
    float minutes = 0.0f;
    float seconds = 0.0f;
    bool timedOut = false;  // the time-out has run; it runs once per scene

    // (Re)starts the countdown from `from` seconds: one step at once, then every frame.
    void StartCountdown(float from);

    // The countdown label's text ("" without a label); for automation's `expect timer`.
    std::string TimerText() const;

    std::string TypeName() const override { return "MissionCountdown"; }

protected:
    void Update() override;

private:
    void CountdownStep();
    void TimeOut();
    fo::Routine DisplayRoutine();
    // tasksLeft of the run's kill counter; 0 (logged) when there is none.
    int OpenTasks() const;

    std::shared_ptr<LevelRun> run_;
};
