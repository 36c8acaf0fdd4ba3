/*
 * Plays the end of a completed run and makes its single progression step. Begin starts Run, which
 * shows the results, counts up the cash and brings the claim button; OnClaim shows the stars and,
 * after a wait, the next buttons. OnNextLevel then picks a reward, whose own control leads to
 * AdvanceToNextLevel. Leave is the other way out: it keeps the unlock and a weapon still on show,
 * without the full step. Both ways share progressed_, which keeps a run from being advanced or
 * paid twice.
 */
#include "flow/LevelEndSequence.h"

#include "core/GameStore.h"
#include "core/RewardCatalog.h"
#include "core/SavedInts.h"
#include "core/SavedKeys.h"
#include "core/Wallet.h"
#include "flow/AdCalls.h"
#include "flow/ElapsedClock.h"
#include "flow/LevelProgression.h"
#include "flow/ScreenParts.h"
#include "missions/LevelRun.h"
#include "missions/ObjectiveBriefing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/packages/StarEffect.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr const char* kWho = "LevelEndSequence";

// "1 grenade", "2 grenades".
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void LevelEndSequence::Awake() {
    if (auto* stars = starEffect.Get()) {
        stars->SetChoices(starImage, starEffectChoice, backgroundChoice);
    }
}

const ProgressionContent& LevelEndSequence::Table() {
    // The pointer is set to the fallback member, so the error is logged once and the returned
    // reference stays valid as long as this component.
    if (!progression) {
        fo::Log::Error("LevelEndSequence: no progression table; no waits and no rewards");
        progression = &fallbackProgression_;
    }
    return *progression;
}

int LevelEndSequence::StoredLevel() {
    const fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>();
    // Without a store the level is 0, which Run treats as a level with no cash entry.
    return store ? saved_ints::ReadLevelNumber(*store) : 0;
}

void LevelEndSequence::Start() {
    // Read once, before anything at the end of the run can change the stored number: the cash
    // figure and the progression step must refer to the level that was played.
    playedLevel_ = StoredLevel();
}

float LevelEndSequence::Balance() const {
    // Without a run or a wallet the balance counts as 0.
    const Wallet* wallet = run_ ? run_->wallet.Get() : nullptr;
    return wallet ? wallet->balance : 0.0f;
}

void LevelEndSequence::HideStarEffects() {
    if (auto* stars = starEffect.Get()) {
        stars->Hide();
    }
}

void LevelEndSequence::Begin() {
    // Set ahead of the waits in Run, so leaving during them already earns the unlock.
    completed_ = true;
    StartRoutine(Run());
}

fo::Routine LevelEndSequence::Run() {
    // A copy held by the routine, so the waits stay the same across its suspensions.
    const LevelEndWaits waits = Table().levelEnd;
    WithAds(engine(), kWho, [](AdManager& ads) { ads.HideBanner02(); });
    co_await fo::WaitForSeconds(waits.beforePanel);

    if (fo::Camera* camera = vfxCamera.Get()) {
        camera->gameObject().SetActive(true);
    }
    if (ElapsedClock* elapsed = clock.Get()) {
        // The stars are worked out much later, in ShowStars; stopping the count here keeps the
        // time spent on the panels out of the rating.
        elapsed->paused = true;
    }
    SetShown(levelCompletePanel, true);
    SetShown(gamePlayPanel, false);
    if (ObjectiveBriefing* shown = briefing.Get()) {
        shown->ShowResults();
    }
    SetShown(missionResults, true);
    co_await fo::WaitForSeconds(waits.resultsShown);

    SetShown(missionResults, false);
    SetShown(claimBackground, true);
    // Levels count from 1 and the list from 0: level 3 reads levelCash[2]. A level of 0 gives -1
    // and falls to the error branch.
    const int index = playedLevel_ - 1;
    int levelFigure = 0;
    if (index >= 0 && index < static_cast<int>(levelCash.size())) {
        levelFigure = levelCash[static_cast<std::size_t>(index)];
    } else {
        fo::Log::Errorf("{}: no levelCash entry for level {}; the figure shows 0", kWho,
                        playedLevel_);
    }
    // The two count-ups are started, not awaited. They run side by side, and the claim button
    // appears after its own wait whether or not they have finished.
    StartRoutine(CountUp(cashEarn, levelFigure));
    // Truncated for display only: a balance of 250.9 counts up to 250. Neither figure changes the
    // wallet.
    StartRoutine(CountUp(totalCoin, static_cast<int>(std::trunc(Balance()))));
    Invoke(
        "ShowClaimButton", [this] { SetShown(claimButton, true); }, waits.beforeClaim);
    if (ObjectiveBriefing* shown = briefing.Get()) {
        shown->typingCompleted = false;
    }
    if (run_) {
        // The counters keep their values while the results are on show and are cleared only
        // afterwards.
        run_->counters.Reset();
    }
}

// One count-up, one step per frame at the end of the frame; the first frame shows 0.
fo::Routine LevelEndSequence::CountUp(fo::Ref<fo::Text> label, int target) {
    // A length of 0 skips the loop, and with it the division, so the label goes straight to its
    // target.
    const double length = Table().levelEnd.countUp;
    double elapsed = 0.0;
    while (elapsed < length) {
        if (fo::Text* text = label.Get()) {
            // With a target of 500 and a length of 2 seconds, 0.5 seconds in shows 125. The loop
            // may end short of the target, so the exact number is written after it.
            const double shown = std::floor(std::min(elapsed / length, 1.0) * target);
            text->SetText(std::to_string(static_cast<long long>(shown)));
        }
        elapsed += engine().time().deltaTime;
        co_await fo::WaitForEndOfFrame();
    }
    if (fo::Text* text = label.Get()) {
        text->SetText(std::to_string(target));
    }
}

void LevelEndSequence::OnClaim() {
    SetShown(claimBackground, false);
    SetShown(starScreen, true);
    if (fo::Camera* camera = vfxCamera.Get()) {
        camera->gameObject().SetActive(true);
        if (fo::Canvas* shown = canvas.Get()) {
            // The star screen is drawn through the effects camera; ShowRewardPanel puts the canvas
            // back to overlay.
            shown->renderMode = fo::RenderMode::ScreenSpaceCamera;
            shown->worldCamera = camera;
        }
    }
    ShowStars();
    Invoke(
        "ShowNextButtons", [this] { ShowNextButtons(); }, Table().levelEnd.beforeNextButtons);
}

void RecordBestStars(fo::Engine& engine, int stars) {
    fo::KeyValueStore& store = GameStore(engine, kWho);
    // The key comes from the difficulty and level stored at this moment, so this must run before
    // the progression step, which may move them on.
    const std::string key = SavedKeys::BestStarsKey(store.GetInt(SavedKeys::kDifficulty),
                                                    store.GetInt(SavedKeys::kLevelNumber));
    // Only a better result is written: 2 stars after a stored 3 leave the 3.
    if (stars > store.GetInt(key)) {
        store.SetInt(key, stars);
    }
}

void LevelEndSequence::ShowStars() {
    if (ElapsedClock* elapsed = clock.Get()) {
        // Asked once and kept, so the number saved and the number shown are the same.
        shownStars_ = elapsed->Stars();
    } else {
        fo::Log::Errorf("{}: no elapsed clock; the run is rated 1 star", kWho);
        shownStars_ = 1;
    }
    RecordBestStars(engine(), shownStars_);
    if (auto* stars = starEffect.Get()) {
        stars->SetStars(shownStars_);
        stars->Play();
    }
}

void LevelEndSequence::ShowNextButtons() {
    for (const auto& button : levelCompleteButtons) {
        SetShown(button, true);
    }
    if (ListenerVolume(engine()) != 0.0f) {
        SetListenerVolume(engine(), 0.0f);
    }
    WithAds(engine(), kWho, [](AdManager& ads) {
        ads.ShowBanner();
        ads.ExecuteSequence_Interstitial(0);
        ads.ShowAdmobBannerRectangle();
    });
}

void LevelEndSequence::OnNextLevel() {
    if (progressed_) {
        fo::Log::Warningf("{}: this run has already made its step; next level is ignored", kWho);
        return;
    }
    HideStarEffects();
    SetShown(levelCompletePanel, false);
    const int n = StoredLevel();
    fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>();
    // No store means no reward, which leads to AdvanceToNextLevel, where the loss is logged and
    // the loading panel still comes up.
    const LevelReward reward =
        store ? LevelProgression(*store, Table()).RewardAfter(n) : LevelReward::None;
    if (reward == LevelReward::RatingQuestion) {
        // The way on waits for the panel's own controls (RatingPanelDone).
        ratingShown_ = true;
        SetShown(ratingPanel, true);
    } else if (reward != LevelReward::None) {
        ShowReward(reward);
    } else {
        // No reward panel for this level: the next run follows at once rather than leaving
        // the player on an empty screen.
        AdvanceToNextLevel();
    }
    fo::Log::Info("levelNumber=" + std::to_string(n));
    WithAds(engine(), kWho, [](AdManager& ads) { ads.RequestInterstitial(); });
}

void LevelEndSequence::ShowRewardPanel(int picture, const std::string& gives) {
    if (fo::Text* text = rewardText.Get()) {
        text->SetText(gives);
    }
    if (fo::Image* image = rewardImage.Get()) {
        // A picture number outside the catalog is logged and leaves the image's present sprite;
        // the panel opens all the same, so the reward can still be taken.
        if (rewardCatalog && picture >= 0 &&
            picture < static_cast<int>(rewardCatalog->playerImages.size())) {
            image->SetSprite(rewardCatalog->playerImages[static_cast<std::size_t>(picture)]);
        } else {
            fo::Log::Errorf("{}: no reward picture {}", kWho, picture);
        }
    }
    if (fo::Canvas* shown = canvas.Get()) {
        shown->renderMode = fo::RenderMode::ScreenSpaceOverlay;
    }
    SetShown(rewardPanel, true);
    if (fo::Image* image = rewardImage.Get()) {
        image->gameObject().SetActive(true);
    }
    SetShown(levelCompletePanel, false);
}

void LevelEndSequence::ShowReward(LevelReward reward) {
    fo::Button* button = rewardButton.Get();
    switch (reward) {
        case LevelReward::Grenades:
            fo::Log::Info("Case _000");
            ShowRewardPanel(RewardCatalog::kGrenadeRewardPicture,
                            Count(Table().grenadeReward, "grenade", "grenades"));
            if (button) {
                button->onClick.AddListener([this] { TakeGrenadeReward(); });
            }
            break;
        case LevelReward::HealthBoxes:
            fo::Log::Info("Case _0001");
            ShowRewardPanel(RewardCatalog::kHealthBoxRewardPicture,
                            Count(Table().healthBoxReward, "health box", "health boxes"));
            if (button) {
                // Earlier listeners go first, so a press takes this reward and no other.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([this] { TakeHealthBoxReward(); });
            }
            break;
        case LevelReward::NextWeapon:
            fo::Log::Info("Case _0002");
            OfferNextWeapon();
            break;
        case LevelReward::Congratulations:
            fo::Log::Info("Case _0003");
            ShowCongratulations();
            break;
        // None and RatingQuestion are handled in OnNextLevel, so they do not arrive here from it.
        default:
            fo::Log::Errorf("{}: no reward panel for {}", kWho, ToString(reward));
    }
}

// Exactly one progression step follows the weapon reward: at once when the balance is below
// the weapon's price (or every weapon is owned), or from the reward panel's button. Either way
// the weapon is stored in the same commit as that step.
void LevelEndSequence::OfferNextWeapon() {
    fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>();
    const LevelProgression::WeaponReward reward =
        store ? LevelProgression(*store, Table()).NextWeaponReward(Balance(), rewardCatalog)
              : LevelProgression::WeaponReward{};
    // Weapon number 0 means there is none, and offeredWeapon then keeps its value.
    if (reward.weapon != 0) {
        offeredWeapon = reward.weapon;
    }
    if (!reward.offered) {
        SetShown(rewardPanel, false);
        if (reward.weapon != 0) {
            if (fo::Image* image = rewardImage.Get()) {
                image->gameObject().SetActive(false);
            }
        }
        PayAndAdvance([this, reward] { GrantWeapon(reward); });
        return;
    }
    // Kept in a member because two paths can grant it: the panel's button, or Leave when the
    // player goes without pressing it.
    shownWeapon_ = reward;
    if (fo::Button* button = rewardButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { TakeWeaponReward(); });
    }
    ShowRewardPanel(reward.weapon, "Weapon " + std::to_string(reward.weapon) + " unlocked");
}

void LevelEndSequence::GrantWeapon(LevelProgression::WeaponReward reward) {
    if (fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>()) {
        LevelProgression(*store, Table()).GrantWeapon(reward);
    }
}

void LevelEndSequence::InOneCommit(const std::function<void()>& writes) {
    // Without a store the writes still run, so the code inside them can log the loss and move the
    // screen on.
    if (fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>()) {
        store->Transaction(writes);
    } else {
        writes();
    }
}

void LevelEndSequence::PayAndAdvance(const std::function<void()>& pay) {
    // Tested before pay() runs: the same test in AdvanceToNextLevel would come only after the
    // reward had been given.
    if (progressed_) {
        fo::Log::Warning("LevelEndSequence: this run has already advanced the progression");
        return;
    }
    // Payment and step share one commit, so a reward is not stored as paid while its level still
    // waits for the step.
    InOneCommit([&] {
        pay();
        AdvanceToNextLevel();
    });
}

bool LevelEndSequence::RewardStillOpen(const char* reward) const {
    // The grenade and health-box buttons ask this first, so a second press returns before the
    // panel or the wallet is touched.
    if (progressed_) {
        fo::Log::Warningf("{}: this run has already made its step; the {} reward is not paid", kWho,
                          reward);
        return false;
    }
    return true;
}

void LevelEndSequence::TakeGrenadeReward() {
    if (!RewardStillOpen("grenade")) {
        return;
    }
    SetShown(rewardPanel, false);
    PayAndAdvance([this] {
        const int grenades = Table().grenadeReward;
        // The stored purchase count and the wallet are updated by separate calls, both made inside
        // the commit that PayAndAdvance opens.
        StoreInt(
            engine(), kWho, SavedKeys::kPurchaseGrenades,
            saved_ints::SaturatingAdd(StoredInt(engine(), SavedKeys::kPurchaseGrenades), grenades));
        if (Wallet* wallet = run_ ? run_->wallet.Get() : nullptr) {
            wallet->PurchaseGrenades(grenades, true);
        } else {
            fo::Log::Error("LevelEndSequence: no wallet; the grenade reward is lost");
        }
    });
}

void LevelEndSequence::TakeHealthBoxReward() {
    if (!RewardStillOpen("health-box")) {
        return;
    }
    SetShown(rewardPanel, false);
    PayAndAdvance([this] {
        if (Wallet* wallet = run_ ? run_->wallet.Get() : nullptr) {
            wallet->AddHealthBoxes(Table().healthBoxReward);
        } else {
            fo::Log::Error("LevelEndSequence: no wallet; the health-box reward is lost");
        }
    });
}

void LevelEndSequence::TakeWeaponReward() {
    SetShown(rewardPanel, false);
    // Emptied as it is taken, so a later Leave finds no weapon left to grant.
    const LevelProgression::WeaponReward reward = std::exchange(shownWeapon_, {});
    PayAndAdvance([this, reward] { GrantWeapon(reward); });
}

void LevelEndSequence::ShowCongratulations() {
    // The step waits for OnCongratulationsContinue, which also lifts this pause.
    SetListenerPause(engine(), true);
    SetShown(congratsPanel, true);
    fo::Log::Info("Congrates ovr here");
}

void LevelEndSequence::RatingPanelDone() {
    if (!ratingShown_) {
        fo::Log::Warningf("{}: the rating panel was not opened by this run; nothing follows", kWho);
        return;
    }
    // Cleared before the step, so a second press stops at the test above.
    ratingShown_ = false;
    SetShown(ratingPanel, false);
    AdvanceToNextLevel();
}

void LevelEndSequence::OnCongratulationsContinue() {
    SetShown(congratsPanel, false);
    SetListenerPause(engine(), false);
    // Called without PayAndAdvance because no reward has to be stored along with the step.
    AdvanceToNextLevel();
}

void LevelEndSequence::AdvanceToNextLevel() {
    if (progressed_) {
        fo::Log::Warning("LevelEndSequence: this run has already advanced the progression");
        return;
    }
    // Set before the hook below can lead back into this object, and also when there is no store,
    // so the step is tried only once.
    progressed_ = true;
    fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>();
    if (!store) {
        fo::Log::Errorf("{}: no store; the progression step is lost", kWho);
        // The loading panel still comes up, so the player is not left on an empty screen.
        SetShown(replayLoadingPanel, true);
        return;
    }
    // The step counts from the level read in Start, not from the number stored now.
    if (LevelProgression(*store, Table()).AdvanceAfter(playedLevel_) ==
        LevelProgression::NextRun::Menu) {
        // This can run inside PayAndAdvance's commit and come back through the controller's OnHome
        // into Leave. Leave finds progressed_ set and returns before it opens a transaction of its
        // own.
        CallHook(goHome, kWho, "menu");
        return;
    }
    SetShown(replayLoadingPanel, true);
}

void LevelEndSequence::Leave(Leaving leaving) {
    SetShown(levelCompletePanel, false);
    HideStarEffects();
    if (!completed_ || progressed_) {
        return;  // a failed or unfinished run earns nothing; a made step is not made twice
    }
    // From here on OnNextLevel and the reward buttons refuse, so the unlock kept below is all this
    // run adds.
    progressed_ = true;
    fo::KeyValueStore* store = engine().services().Get<fo::KeyValueStore>();
    if (!store) {
        fo::Log::Errorf("{}: no store; the level's unlock is lost", kWho);
        return;
    }
    // A promotion is let through only on the way to the menu; a replay puts it off.
    const auto promotion = leaving == Leaving::Menu ? LevelProgression::Promotion::Allowed
                                                    : LevelProgression::Promotion::Deferred;
    // A weapon reward left on show is the player's all the same, stored with the unlock.
    const LevelProgression::WeaponReward weapon = std::exchange(shownWeapon_, {});
    store->Transaction([&] {
        // With no weapon on show this passes an empty reward, and the unlock is stored either way.
        GrantWeapon(weapon);
        LevelProgression(*store, Table()).KeepUnlock(playedLevel_, promotion);
    });
}
