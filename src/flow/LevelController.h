#pragma once
// The gameplay scene's controller: starts a level run, moves from the briefing to play,
// pauses, replays and leaves, and is the single entry for the two ends of a run. Level
// complete runs the level-end sequence (objective results, coin count-up, claim, stars,
// reward panel) and then the progression step, which reloads the scene for the next run.

#include "core/RewardCatalog.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace fo {
class Button;
class Camera;
class Canvas;
class Image;
class Text;
namespace kit {
class Player;
}
namespace packages {
class StarEffect;
}
}  // namespace fo

class ObjectiveBriefing;

class LevelController : public fo::Component {
public:
    // ---- fields, in the game's declaration order ------------------------------------------
    fo::Ref<fo::GameObject> LoadingPanelBack;
    fo::Ref<fo::GameObject> LoadingPanelCurrent;
    fo::Ref<fo::GameObject> PausePanel;
    fo::Ref<fo::GameObject> GamePlayPanel;
    fo::Ref<fo::GameObject> levelFailedPanel;
    fo::Ref<fo::GameObject> LevelObjectPanel;
    fo::Ref<fo::GameObject> LevelContainer;
    int LevelNumber = 0;
    static inline fo::Ref<LevelController> share;
    bool MineExploded = false;
    bool TimeOut = false;
    bool gernadeKill = false;  // no component sets it
    fo::Ref<ObjectiveBriefing> _TypeWritter;
    bool LevelUpp = false;
    bool LevelFaill = false;
    fo::Ref<fo::kit::Player> _FPSPlayer;
    fo::Ref<fo::packages::StarEffect> mvfxController;
    int currentStarImage = 0;
    int currentStarFx = 0;
    int currentBgFx = 0;
    fo::Ref<fo::GameObject> ControlSelect;
    // level end
    fo::Ref<fo::Camera> vfxCamera;
    fo::Ref<fo::Canvas> mainCanvas;
    fo::Ref<fo::Image> nextPlayerUnlocImage;
    fo::Ref<fo::GameObject> NexPlayerUnlockPanel;
    int nextUnlockPlayer = 0;
    const RewardCatalog* playerData = nullptr;
    fo::Ref<fo::Button> PlayerUnlockBtn;
    fo::Ref<fo::GameObject> levelMissionText;
    std::vector<fo::Ref<fo::GameObject>> LevelUpButtons;
    fo::Ref<fo::GameObject> levelUpPanel;
    std::vector<int> levelCash;
    fo::Ref<fo::Text> cashEarn;
    fo::Ref<fo::Text> totalCoin;
    fo::Ref<fo::GameObject> _ClaimBg;
    fo::Ref<fo::GameObject> claimButton;
    fo::Ref<fo::GameObject> StarButtonsPanel;
    fo::Ref<fo::GameObject> RateUspanel;
    fo::Ref<fo::GameObject> CongratesPanel;

    // ---- the two ends of a run --------------------------------------------------------
    void LevelUpMethod();
    void LevelFailMethod();

    // ---- scene controls ---------------------------------------------------------------
    void ShowControls_Pnl();
    void AutomaticFire();
    void ManualFire();
    void HideControls_Pnl();
    void ShowObjective();
    void HideObjective();
    void PauseBtnClick();
    void ResumeBtnClick();
    void ReplayBtnClick();
    void HomeBtClick();
    void NextLevelButton();
    void showlevelCompleteButtons();
    void checkWhichPlayerUnlockNext(int WeaponType);
    void GetGrenades();
    void GetHealthBoxes();
    void GetCurrentWeapon();
    void UnlockNextLevelMethod();
    void congratepnel();
    void checkStars(int level);
    // The rating panel's and the congratulations panel's ways on (see the .cpp).
    void RatingPanelDone();
    void CongratesContinue();

    // Labels of the coin count-up, readable by tests and automation.
    int shownStars() const { return shownStars_; }
    std::string TypeName() const override { return "LevelController"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ObjectstartBtnClikck();
    fo::Routine LevelUpDelay();
    fo::Routine LevelFailDelay();
    fo::Routine CountUp(fo::Ref<fo::Text> label, int target);
    void showClaimButtons();
    void buttonOn();
    void ShowRewardPanel(int picture);
    void WeaponWalk();
    void HideStarEffects();
    void ShowPlayAds();
    void ShowStoppedAds();
    void SetCrosshair(bool on);
    float ListenerVolume() const;
    void SetListenerVolume(float volume);
    void SetListenerPause(bool paused);
    int StoredInt(const char* key, int fallback = 0) const;
    void StoreInt(const char* key, int value) const;
    void Show(const fo::Ref<fo::GameObject>& object, bool on) const;

    int shownStars_ = 0;
    bool progressed_ = false;  // one progression step per completed run
};
