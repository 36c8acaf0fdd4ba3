#pragma once
// What follows a completed level on the gameplay screen: after a wait, the level-complete
// panel with the objective results, then the level's coin figure and the balance counting
// up, the claim button, the stars, the next / replay / menu buttons, and after "next" the
// level's reward panel. Taking the reward (or a level without one) makes the progression
// step and loads the next run. The waits and the reward table come from the content.
//
// A completed run makes one progression step at most. Leaving it by the replay or menu
// controls still keeps the unlock the level earned (see Leave), and a reward is paid only
// while the run has not made its step.

#include "flow/LevelProgression.h"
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

// Keeps the best stars of the stored level and difficulty (SavedKeys::BestStarsKey): a run
// that earns more than the best so far replaces it, a worse one leaves it.
void RecordBestStars(fo::Engine& engine, int stars);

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
    fo::Ref<fo::Text> rewardText;  // what the reward panel gives ("2 grenades")
    fo::Ref<fo::Button> rewardButton;
    fo::Ref<fo::GameObject> ratingPanel;
    fo::Ref<fo::GameObject> congratsPanel;
    fo::Ref<fo::GameObject> replayLoadingPanel;  // loads the next run
    int offeredWeapon = 0;                       // the weapon the last weapon reward unlocks
    // Up to the level controller: when no level is left to play from here, the menu.
    std::function<void()> goHome;

    // How the player leaves the level end other than by the next-level road.
    enum class Leaving { Replay, Menu };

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
    // The rating panel's way on: its confirm and later controls call it once the player is
    // done with the panel, and only then does the next run load. Nothing happens unless this
    // run opened the panel.
    void RatingPanelDone();
    // The congratulations panel after level 16 leads on to the next run the same way.
    void OnCongratulationsContinue();
    // One progression step per completed run, then the next run loads (or, with nothing left
    // to play from here, the menu).
    void AdvanceToNextLevel();
    // Replay or menu: the panel and the stars go. A completed run that has not made its step
    // keeps the level's unlock; the menu also keeps a promotion, while a replay plays the same
    // level on the same difficulty and leaves the promotion to a later completion.
    void Leave(Leaving leaving);

    // True once the level-complete sequence has begun for this run.
    bool completed() const { return completed_; }
    // True once this run has made its progression step (or kept its unlock on leaving).
    bool progressed() const { return progressed_; }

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
    void ShowRewardPanel(int picture, const std::string& gives);
    void OfferNextWeapon();
    void HideStarEffects();
    float Balance() const;
    // True while the run may still pay a reward; logs the refusal otherwise.
    bool RewardStillOpen(const char* reward) const;
    // Runs `pay` and the progression step as one store commit: a kill leaves the reward unpaid
    // with the level to play again, or paid with the level advanced; never paid and replayable.
    void PayAndAdvance(const std::function<void()>& pay);
    // Runs `writes` as one store transaction (directly when there is no store).
    void InOneCommit(const std::function<void()>& writes);
    void GrantWeapon(LevelProgression::WeaponReward reward);
    int StoredLevel();
    // The handed-in table, or (logged once) an empty one.
    const ProgressionContent& Table();

    std::shared_ptr<LevelRun> run_;
    ProgressionContent fallbackProgression_;  // used (and logged) when none is handed in
    int playedLevel_ = 0;
    int shownStars_ = 0;
    bool completed_ = false;
    bool ratingShown_ = false;
    bool progressed_ = false;
    // The weapon reward on show: stored with the step that follows it, not before.
    LevelProgression::WeaponReward shownWeapon_;
};
