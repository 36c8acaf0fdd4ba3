#include "flow/LevelController.h"

#include "core/Wallet.h"
#include "flow/AdCalls.h"
#include "flow/ElapsedClock.h"
#include "missions/ObjectiveBriefing.h"
#include "missions/ObjectiveCounters.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/packages/StarEffect.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace {

// Weapon numbers the shop and the kit know: 1..11.
constexpr int kLastWeaponNumber = 11;

struct Progression {
    const char* unlockKey;
    int promotionLimit;  // 0: never promotes
    int nextDifficulty;
};

// Unlock key, promotion limit and next difficulty per difficulty index.
const Progression* ProgressionFor(int difficulty) {
    static const Progression kTable[] = {
        {"EasyLevelUnlock", 17, 1},
        {"MediamLevelUnlock", 16, 2},
        {"HardLevelUnlock", 0, -1},
    };
    if (difficulty < 0 || difficulty > 2) {
        return nullptr;
    }
    return &kTable[difficulty];
}

// Reward kind by the level just completed: 0 grenades, 1 health boxes, 2 next weapon,
// 3 congratulations, 4 the rating question, -1 none.
int RewardFor(int level, bool rated) {
    switch (level) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 12:
        case 14:
        case 15:
            return 0;
        case 2:
        case 7:
        case 9:
        case 11:
        case 13:
            return 1;
        case 4:
            return rated ? 1 : 4;
        case 5:
        case 10:
            return 2;
        case 16:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

// ---- helpers ----------------------------------------------------------------------------

void LevelController::Show(const fo::Ref<fo::GameObject>& object, bool on) const {
    if (fo::GameObject* o = object.Get()) {
        o->SetActive(on);
    }
}

int LevelController::StoredInt(const char* key, int fallback) const {
    fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>();
    return store ? store->GetInt(key, fallback) : fallback;
}

void LevelController::StoreInt(const char* key, int value) const {
    if (fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>()) {
        store->SetInt(key, value);
    } else {
        fo::Log::Errorf("LevelController: no store; \"{}\" not saved", key);
    }
}

float LevelController::ListenerVolume() const {
    fo::AudioSystem* audio = engine().services().Get<fo::AudioSystem>();
    return audio ? audio->volume() : 0.0f;
}

void LevelController::SetListenerVolume(float volume) {
    if (fo::AudioSystem* audio = engine().services().Get<fo::AudioSystem>()) {
        audio->SetVolume(volume);
    }
}

void LevelController::SetListenerPause(bool paused) {
    if (fo::AudioSystem* audio = engine().services().Get<fo::AudioSystem>()) {
        audio->SetPause(paused);
    }
}

void LevelController::SetCrosshair(bool on) {
    if (fo::kit::Player* player = _FPSPlayer.Get()) {
        player->SetCrosshair(on);
    }
}

void LevelController::HideStarEffects() {
    if (auto* stars = mvfxController.Get()) {
        stars->Hide();
    }
}

// While playing: both banners, an interstitial on the way, no rectangle.
void LevelController::ShowPlayAds() {
    WithAds(engine(), "LevelController", [](AdManager& ads) {
        ads.ShowBanner02();
        ads.ShowBanner();
        ads.RequestInterstitial();
        ads.HideAdmobBannerRectangle();
    });
}

// Paused or failed: one banner, the interstitial sequence and the rectangle.
void LevelController::ShowStoppedAds() {
    WithAds(engine(), "LevelController", [](AdManager& ads) {
        ads.HideBanner02();
        ads.ShowBanner();
        ads.ExecuteSequence_Interstitial(0);
        ads.ShowAdmobBannerRectangle();
    });
}

// ---- start of a run ---------------------------------------------------------------------

void LevelController::Awake() {
    if (auto* stars = mvfxController.Get()) {
        stars->SetChoices(currentStarImage, currentStarFx, currentBgFx);
    }
}

void LevelController::Start() {
    _FPSPlayer = engine().FindObjectOfType<fo::kit::Player>();
    share = this;
    if (engine().time().timeScale != 1.0) {
        engine().SetTimeScale(1.0);
    }
    LevelNumber = StoredInt("LevelNumber");
    _TypeWritter = engine().FindObjectOfType<ObjectiveBriefing>(true);
    Show(LevelObjectPanel, true);
    if (ObjectiveBriefing* typer = _TypeWritter.Get()) {
        typer->AutoTypeMethod();
    } else {
        fo::Log::Error(
            "LevelController: the scene holds no ObjectiveBriefing; no briefing is typed");
    }
    SetListenerPause(false);
    ShowPlayAds();
    if (auto* app = engine().services().Get<fo::AppServices>()) {
        app->SetKeepScreenAwake(true);
    }
}

// ---- briefing to play -------------------------------------------------------------------

void LevelController::ShowControls_Pnl() {
    if (StoredInt("Automatic") == 1) {
        ObjectstartBtnClikck();
    } else {
        Show(ControlSelect, true);
    }
}

void LevelController::AutomaticFire() {
    StoreInt("Automatic", 1);
    ObjectstartBtnClikck();
    Show(ControlSelect, false);
}

void LevelController::ManualFire() {
    StoreInt("Automatic", 0);
    ObjectstartBtnClikck();
    Show(ControlSelect, false);
}

void LevelController::HideControls_Pnl() {
    Show(ControlSelect, false);
    ObjectstartBtnClikck();
}

void LevelController::ObjectstartBtnClikck() {
    SetCrosshair(true);
    if (ObjectiveBriefing* typer = _TypeWritter.Get()) {
        typer->TypingCompleted = false;
    }
    Show(LevelObjectPanel, false);
    if (StoredInt("Sound") == 0 && ListenerVolume() == 0.0f) {
        SetListenerVolume(1.0f);
    }
    Show(LevelContainer, true);
    if (engine().time().timeScale != 1.0) {
        engine().SetTimeScale(1.0);
    }
    ElapsedClock::isTimerPaused = false;
}

// ---- during play ------------------------------------------------------------------------

void LevelController::ShowObjective() {
    Show(LevelObjectPanel, true);
    engine().SetTimeScale(0.0);
}

void LevelController::HideObjective() {
    Show(LevelObjectPanel, false);
    engine().SetTimeScale(1.0);
}

void LevelController::PauseBtnClick() {
    engine().SetTimeScale(0.0);
    Show(GamePlayPanel, false);
    Show(PausePanel, true);
    SetCrosshair(false);
    if (ListenerVolume() != 0.0f) {
        SetListenerVolume(0.0f);
    }
    ShowStoppedAds();
}

void LevelController::ResumeBtnClick() {
    engine().SetTimeScale(1.0);
    Show(GamePlayPanel, true);
    Show(PausePanel, false);
    SetCrosshair(true);
    if (StoredInt("Sound") != 0) {
        return;  // sound off: the volume stays 0 and the ad layout as the pause left it
    }
    if (ListenerVolume() != 1.0f) {
        SetListenerVolume(1.0f);  // the settings' sound-on step
    }
    ShowPlayAds();
}

void LevelController::ReplayBtnClick() {
    Show(LoadingPanelCurrent, true);
    Show(GamePlayPanel, true);
    Show(PausePanel, false);
    Show(levelFailedPanel, false);
    Show(levelUpPanel, false);
    HideStarEffects();
}

void LevelController::HomeBtClick() {
    Show(LoadingPanelBack, true);
    Show(PausePanel, false);
    Show(levelFailedPanel, false);
    Show(levelUpPanel, false);
    HideStarEffects();
    WithAds(engine(), "LevelController", [](AdManager& ads) {
        ads.ExecuteSequence_Interstitial(0);
        ads.RequestInterstitialDelayed(2);
    });
}

// ---- the two ends -----------------------------------------------------------------------

void LevelController::LevelUpMethod() {
    if (LevelUpp) {
        return;  // the sequence already runs
    }
    LevelUpp = true;
    if (!LevelFaill) {
        StartRoutine(LevelUpDelay());
    }
}

void LevelController::LevelFailMethod() {
    Show(LevelContainer, false);
    if (LevelFaill) {
        return;
    }
    LevelFaill = true;
    if (LevelUpp) {
        return;
    }
    fo::Log::Info("Level Fail is called");
    StartRoutine(LevelFailDelay());
}

fo::Routine LevelController::LevelFailDelay() {
    SetListenerPause(true);
    Show(levelFailedPanel, true);
    Show(GamePlayPanel, false);
    if (ListenerVolume() != 0.0f) {
        SetListenerVolume(0.0f);
    }
    ShowStoppedAds();
    if (!MineExploded && !gernadeKill && !TimeOut) {
        fo::Log::Info("Code in else text");
    }
    // One frame at a time, not WaitUntil with a capturing predicate: GCC 12 destroys such a
    // temporary of a co_await twice, which releases the briefing's handle twice.
    const fo::Ref<ObjectiveBriefing> typer = _TypeWritter;
    while (typer && !typer->TypingCompleted) {
        co_await fo::NextFrame();
    }
}

// ---- level complete ---------------------------------------------------------------------

fo::Routine LevelController::LevelUpDelay() {
    WithAds(engine(), "LevelController", [](AdManager& ads) { ads.HideBanner02(); });
    co_await fo::WaitForSeconds(2.8);

    if (fo::Camera* camera = vfxCamera.Get()) {
        camera->gameObject().SetActive(true);
    }
    ElapsedClock::isTimerPaused = true;
    Show(levelUpPanel, true);
    Show(GamePlayPanel, false);
    if (ObjectiveBriefing* typer = _TypeWritter.Get()) {
        typer->LevelUp_Text();
    }
    Show(levelMissionText, true);
    co_await fo::WaitForSeconds(2.5);

    Show(levelMissionText, false);
    Show(_ClaimBg, true);
    const int index = LevelNumber - 1;
    int levelFigure = 0;
    if (index >= 0 && index < static_cast<int>(levelCash.size())) {
        levelFigure = levelCash[static_cast<std::size_t>(index)];
    } else {
        fo::Log::Errorf("LevelController: no levelCash entry for level {}; the figure shows 0",
                        LevelNumber);
    }
    const Wallet* wallet = Wallet::Instance.Get();
    const int balance = wallet ? static_cast<int>(std::trunc(wallet->totalScore)) : 0;
    StartRoutine(CountUp(cashEarn, levelFigure));
    StartRoutine(CountUp(totalCoin, balance));
    Invoke(
        "showClaimButtons", [this] { showClaimButtons(); }, 2.0);
    if (ObjectiveBriefing* typer = _TypeWritter.Get()) {
        typer->TypingCompleted = false;
    }
    ObjectiveCounters::ResetAllvariabel();
}

// One second, one step per frame at the end of the frame; the first frame shows 0.
fo::Routine LevelController::CountUp(fo::Ref<fo::Text> label, int target) {
    double elapsed = 0.0;
    while (elapsed < 1.0) {
        if (fo::Text* text = label.Get()) {
            const double shown = std::floor(std::min(elapsed, 1.0) * target);
            text->SetText(std::to_string(static_cast<long long>(shown)));
        }
        elapsed += engine().time().deltaTime;
        co_await fo::WaitForEndOfFrame();
    }
    if (fo::Text* text = label.Get()) {
        text->SetText(std::to_string(target));
    }
}

void LevelController::showClaimButtons() {
    Show(claimButton, true);
}

void LevelController::showlevelCompleteButtons() {
    Show(_ClaimBg, false);
    Show(StarButtonsPanel, true);
    if (fo::Camera* camera = vfxCamera.Get()) {
        camera->gameObject().SetActive(true);
        if (fo::Canvas* canvas = mainCanvas.Get()) {
            canvas->renderMode = fo::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = camera;
        }
    }
    checkStars(LevelNumber);
    Invoke(
        "buttonOn", [this] { buttonOn(); }, 2.0);
}

void LevelController::checkStars(int /*level*/) {
    ElapsedClock* clock = ElapsedClock::instance.Get();
    shownStars_ = clock ? clock->givingStars() : 1;
    if (auto* stars = mvfxController.Get()) {
        stars->SetStars(shownStars_);
        stars->Play();
    }
}

void LevelController::buttonOn() {
    for (const auto& button : LevelUpButtons) {
        Show(button, true);
    }
    if (ListenerVolume() != 0.0f) {
        SetListenerVolume(0.0f);
    }
    WithAds(engine(), "LevelController", [](AdManager& ads) {
        ads.ShowBanner();
        ads.ExecuteSequence_Interstitial(0);
        ads.ShowAdmobBannerRectangle();
    });
}

void LevelController::NextLevelButton() {
    HideStarEffects();
    Show(levelUpPanel, false);
    const int n = StoredInt("LevelNumber");
    const int reward = RewardFor(n, StoredInt("rate") == 1);
    if (reward == 4) {
        Show(RateUspanel, true);
    } else if (reward >= 0) {
        checkWhichPlayerUnlockNext(reward);
    } else if (StoredInt("Difficulty") == 2) {
        // The last level of the last difficulty: there is no next run, back to the menu.
        HomeBtClick();
    } else {
        // No reward panel for this level: the next run follows at once rather than leaving
        // the player on an empty screen.
        UnlockNextLevelMethod();
    }
    fo::Log::Info("levelNumber=" + std::to_string(n));
    WithAds(engine(), "LevelController", [](AdManager& ads) { ads.RequestInterstitial(); });
}

void LevelController::ShowRewardPanel(int picture) {
    if (fo::Image* image = nextPlayerUnlocImage.Get()) {
        if (playerData && picture >= 0 &&
            picture < static_cast<int>(playerData->playerImages.size())) {
            image->SetSprite(playerData->playerImages[static_cast<std::size_t>(picture)]);
        } else {
            fo::Log::Errorf("LevelController: no reward picture {}", picture);
        }
    }
    if (fo::Canvas* canvas = mainCanvas.Get()) {
        canvas->renderMode = fo::RenderMode::ScreenSpaceOverlay;
    }
    Show(NexPlayerUnlockPanel, true);
    if (fo::Image* image = nextPlayerUnlocImage.Get()) {
        image->gameObject().SetActive(true);
    }
    Show(levelUpPanel, false);
}

void LevelController::checkWhichPlayerUnlockNext(int WeaponType) {
    fo::Button* button = PlayerUnlockBtn.Get();
    switch (WeaponType) {
        case 0:
            fo::Log::Info("Case _000");
            ShowRewardPanel(RewardCatalog::kGrenadeRewardPicture);
            if (button) {
                button->onClick.AddListener([this] { GetGrenades(); });
            }
            break;
        case 1:
            fo::Log::Info("Case _0001");
            ShowRewardPanel(RewardCatalog::kHealthBoxRewardPicture);
            if (button) {
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([this] { GetHealthBoxes(); });
            }
            break;
        case 2:
            fo::Log::Info("Case _0002");
            WeaponWalk();
            break;
        case 3:
            fo::Log::Info("Case _0003");
            congratepnel();
            break;
        default:
            fo::Log::Errorf("LevelController: no reward kind {}", WeaponType);
    }
}

// Finds the first locked weapon after the owned ones and unlocks it. Exactly one
// progression step follows: at once when the balance is below that weapon's price (or every
// weapon is owned), or from the reward panel's button.
void LevelController::WeaponWalk() {
    int i = 1;
    while (i <= kLastWeaponNumber && StoredInt(("Weapon_" + std::to_string(i)).c_str()) == 1) {
        ++i;
        fo::Log::Info("nextUnlockPlayer==" + std::to_string(i));
    }
    if (i > kLastWeaponNumber) {
        fo::Log::Info("every weapon is already unlocked; no weapon reward");
        Show(NexPlayerUnlockPanel, false);
        UnlockNextLevelMethod();
        return;
    }
    nextUnlockPlayer = i;
    const Wallet* wallet = Wallet::Instance.Get();
    const int cash = wallet ? static_cast<int>(std::trunc(wallet->totalScore)) : 0;
    const bool priced = playerData && i < static_cast<int>(playerData->playerPrice.size());
    if (!priced) {
        fo::Log::Errorf("LevelController: no price for weapon {}; the next run follows at once", i);
    }
    // The first locked weapon is unlocked whatever the balance; the price only decides
    // whether the panel offers it.
    StoreInt(("Weapon_" + std::to_string(i)).c_str(), 1);
    if (!priced || cash < playerData->playerPrice[static_cast<std::size_t>(i)]) {
        Show(NexPlayerUnlockPanel, false);
        if (fo::Image* image = nextPlayerUnlocImage.Get()) {
            image->gameObject().SetActive(false);
        }
        UnlockNextLevelMethod();
        return;
    }
    fo::Log::Info("cash==" + std::to_string(cash));
    StoreInt("SlectedWeaponIndex", i);
    if (fo::Button* button = PlayerUnlockBtn.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { GetCurrentWeapon(); });
    }
    ShowRewardPanel(i);
}

void LevelController::GetGrenades() {
    StoreInt("PurchaseGrenades", StoredInt("PurchaseGrenades") + 2);
    if (Wallet* wallet = Wallet::Instance.Get()) {
        wallet->PurchaseGernades(2, true);
    } else {
        fo::Log::Error("LevelController: no wallet; the grenade reward is lost");
    }
    Show(NexPlayerUnlockPanel, false);
    UnlockNextLevelMethod();
}

void LevelController::GetHealthBoxes() {
    if (Wallet* wallet = Wallet::Instance.Get()) {
        wallet->pickhealthBox(2);
    } else {
        fo::Log::Error("LevelController: no wallet; the health-box reward is lost");
    }
    Show(NexPlayerUnlockPanel, false);
    UnlockNextLevelMethod();
}

void LevelController::GetCurrentWeapon() {
    Show(NexPlayerUnlockPanel, false);
    UnlockNextLevelMethod();
}

void LevelController::congratepnel() {
    SetListenerPause(true);
    Show(CongratesPanel, true);
    fo::Log::Info("Congrates ovr here");
}

// The rating panel after level 4 and the congratulations panel after level 16 lead on to
// the next run, so the player is never left on them.
void LevelController::RatingPanelDone() {
    Show(RateUspanel, false);
    UnlockNextLevelMethod();
}

void LevelController::CongratesContinue() {
    Show(CongratesPanel, false);
    SetListenerPause(false);
    UnlockNextLevelMethod();
}

void LevelController::UnlockNextLevelMethod() {
    if (progressed_) {
        fo::Log::Warning("LevelController: this run has already advanced the progression");
        return;
    }
    progressed_ = true;
    const int next = StoredInt("LevelNumber") + 1;
    StoreInt("LevelNumber", next);
    fo::Log::Info("levelNumber in unlock=" + std::to_string(next));

    if (const Progression* p = ProgressionFor(StoredInt("Difficulty"))) {
        const int unlock = StoredInt(p->unlockKey);
        if (unlock <= LevelNumber) {
            StoreInt(p->unlockKey, unlock + 1);
            if (p->promotionLimit > 0 && unlock + 1 >= p->promotionLimit) {
                StoreInt("Difficulty", p->nextDifficulty);
                StoreInt("LevelNumber", 1);
            }
        }
    }
    Show(LoadingPanelCurrent, true);
}
