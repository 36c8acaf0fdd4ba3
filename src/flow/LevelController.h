#pragma once
// The gameplay screen's controls: starts a level run, moves from the briefing to play,
// pauses, replays and leaves, and is the single entry for the two ends of a run. Level
// complete hands over to the level-end sequence; level failed shows the failure panel.
//
// It is made with the scene's level run and sets the run's hooks to itself, so the mission
// components below it tell it of the run's end without knowing it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>

namespace fo {
namespace kit {
class Player;
}
}  // namespace fo

class ElapsedClock;
class LevelEndSequence;
class ObjectiveBriefing;
struct LevelRun;

class LevelController : public fo::Component {
public:
    explicit LevelController(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    // ---- the run's parts --------------------------------------------------------------
    fo::Ref<ObjectiveBriefing> briefing;
    fo::Ref<ElapsedClock> clock;
    fo::Ref<LevelEndSequence> levelEnd;
    // ---- screens ----------------------------------------------------------------------
    fo::Ref<fo::GameObject> menuLoadingPanel;
    fo::Ref<fo::GameObject> replayLoadingPanel;
    fo::Ref<fo::GameObject> pausePanel;
    fo::Ref<fo::GameObject> gamePlayPanel;
    fo::Ref<fo::GameObject> levelFailedPanel;
    fo::Ref<fo::GameObject> briefingPanel;
    fo::Ref<fo::GameObject> levelContainer;
    fo::Ref<fo::GameObject> fireModePanel;
    int menuInterstitialDelay = 0;  // seconds after leaving to the menu (content)
    // ---- the run's state --------------------------------------------------------------
    int levelNumber = 0;  // the stored level at the start of the run
    bool completing = false;
    bool failing = false;

    // ---- the two ends of a run --------------------------------------------------------
    void LevelUp();
    void LevelFail();

    // ---- scene controls ---------------------------------------------------------------
    void OnBriefingConfirmed();
    void AutomaticFire();
    void ManualFire();
    void CloseFireModeChoice();
    void ShowObjectives();
    void HideObjectives();
    void OnPause();
    void OnResume();
    void OnReplay();
    void OnHome();

    std::string TypeName() const override { return "LevelController"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnObjectivesStart();
    fo::Routine RunLevelFailed();
    void ShowPlayAds();
    void ShowStoppedAds();
    void SetCrosshair(bool on);

    std::shared_ptr<LevelRun> run_;
    fo::Ref<fo::kit::Player> player_;
};
