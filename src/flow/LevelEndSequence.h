#pragma once
// What follows a completed level on the gameplay screen: after a wait, the level-complete
// panel with the objective results, then the level's coin figure and the balance counting
// up, the claim button, the stars, the next / replay / menu buttons, and after "next" the
// level's reward panel. Taking the reward (or a level without one) makes the progression
// step and loads the next run. The waits and the reward table come from the content.

#include "missions/ProgressionContent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fo {
class Button;
class Camera;
class Canvas;
class Image;
class Text;
namespace packages {
class StarEffect;
}
}  // namespace fo

class ElapsedClock;
class ObjectiveBriefing;
class RewardCatalog;
struct LevelRun;

class LevelEndSequence : public fo::Component {
public:
    explicit LevelEndSequence(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    // ---- what the sequence reads --------------------------------------------------------
    fo::Ref<ObjectiveBriefing> briefing;
    fo::Ref<ElapsedClock> clock;
    const RewardCatalog* rewardCatalog = nullptr;
    const ProgressionContent* progression = nullptr;
    std::vector<int> levelCash;  // the coin figure per level, level L at L - 1
    // ---- the level-complete panel -----------------------------------------------------
    fo::Ref<fo::GameObject> levelCompletePanel;
    fo::Ref<fo::GameObject> gamePlayPanel;  // hidden while the panel shows
    fo::Ref<fo::GameObject> missionResults;
    fo::Ref<fo::GameObject> claimBackground;
    fo::Ref<fo::Text> cashEarn;
    fo::Ref<fo::Text> totalCoin;
    fo::Ref<fo::GameObject> claimButton;
    fo::Ref<fo::GameObject> starScreen;
    std::vector<fo::Ref<fo::GameObject>> levelCompleteButtons;
    // ---- stars --------------------------------------------------------------------------
    fo::Ref<fo::packages::StarEffect> starEffect;
    fo::Ref<fo::Camera> vfxCamera;
    fo::Ref<fo::Canvas> canvas;
    int starImage = 0;
    int starEffectChoice = 0;
    int backgroundChoice = 0;
    // ---- rewards and the way on -----------------------------------------------------------
    fo::Ref<fo::GameObject> rewardPanel;
    fo::Ref<fo::Image> rewardImage;
    fo::Ref<fo::Button> rewardButton;
    fo::Ref<fo::GameObject> ratingPanel;
    fo::Ref<fo::GameObject> congratsPanel;
    fo::Ref<fo::GameObject> replayLoadingPanel;  // loads the next run
    int offeredWeapon = 0;                       // the weapon the last weapon reward unlocked
    // Up to the level controller: the last level of the last difficulty leads to the menu.
    std::function<void()> goHome;

    // Starts the sequence (once per completed run; the controller guards it).
    void Begin();
    // The claim button: the stars and, after a wait, the next / replay / menu buttons.
    void OnClaim();
    // The next-level button: the level's reward, or the next run.
    void OnNextLevel();
    void ShowReward(LevelReward reward);
    void TakeGrenadeReward();
    void TakeHealthBoxReward();
    void TakeWeaponReward();
    void ShowCongratulations();
    // The rating panel after level 4 and the congratulations panel after level 16 lead on to
    // the next run, so the player is never left on them.
    void RatingPanelDone();
    void OnCongratulationsContinue();
    // One progression step per completed run, then the next run loads.
    void AdvanceToNextLevel();
    // Replay or menu from the level end: the panel and the stars go.
    void HideLevelEnd();

    // The stars the star screen showed, readable by tests and automation.
    int shownStars() const { return shownStars_; }
    std::string TypeName() const override { return "LevelEndSequence"; }

protected:
    void Awake() override;
    void Start() override;

private:
    fo::Routine Run();
    fo::Routine CountUp(fo::Ref<fo::Text> label, int target);
    void ShowStars();
    void ShowNextButtons();
    void ShowRewardPanel(int picture);
    void OfferNextWeapon();
    void HideStarEffects();
    float Balance() const;
    // The handed-in table, or (logged once) an empty one.
    const ProgressionContent& Table();

    std::shared_ptr<LevelRun> run_;
    ProgressionContent fallbackProgression_;  // used (and logged) when none is handed in
    int playedLevel_ = 0;
    int shownStars_ = 0;
    bool progressed_ = false;
};
