// The level-end sequence on the gameplay screen: the level-complete panel and its waits, the
// coin count-up, the stars, the reward per level, the progression step it leads to, and what
// leaving the level end by replay or menu keeps.

#include "flow/LevelEndSequence.h"

#include "GameplayScreenFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace gameplay_test {
namespace {

using Calls = std::vector<std::string>;

// ---- the level-complete routine ------------------------------------------------------------

using GamePlayLevelComplete = GamePlayTest;

// Follows the level-end routine through its three waits, 2.8 s, 2.5 s and 2 s, or 7.3 s from
// LevelUp to the claim button. Each wait is counted from the end of the one before, so a longer
// first wait moves the later steps without failing their checks.
TEST_F(GamePlayLevelComplete, PanelAfter2_8sClaimBackgroundAfter2_5sMoreClaimAfter2sMore) {
    PlayAndStart(15);
    // A count other than zero, so that the reset to 0 checked once the claim background is up can
    // be told from a counter that was never touched.
    run->counters.enemiesKilled = 4;
    ui->LevelUp();
    EXPECT_EQ(ads->TakeCallRecord(), Calls{"HideBanner02"});

    // The time must fall within one step past the wait: the lower bound catches a panel that opens
    // early, the upper bound one that comes a frame late. The 4 s limit only stops the run when
    // the panel stays shut.
    const double panelAfter = RunUntil([&] { return levelUpPanel->activeSelf(); }, 4.0);
    EXPECT_GE(panelAfter, 2.8);
    EXPECT_LT(panelAfter, 2.8 + kStep);
    EXPECT_TRUE(vfxCamera->gameObject().activeSelf());
    EXPECT_TRUE(elapsed->paused);
    EXPECT_FALSE(gamePlayPanel->activeSelf());
    EXPECT_TRUE(missionText->activeSelf());
    EXPECT_EQ(levelUpLine->text(), "Level 15 kills");
    EXPECT_FALSE(claimBg->activeSelf());

    const double claimBgAfter = RunUntil([&] { return claimBg->activeSelf(); }, 4.0);
    EXPECT_GE(claimBgAfter, 2.5);
    EXPECT_LT(claimBgAfter, 2.5 + kStep);
    EXPECT_FALSE(missionText->activeSelf());
    EXPECT_FALSE(briefing->typingCompleted);
    EXPECT_EQ(run->counters.enemiesKilled, 0);
    EXPECT_FALSE(claimButton->activeSelf());

    const double claimAfter = RunUntil([&] { return claimButton->activeSelf(); }, 4.0);
    EXPECT_GE(claimAfter, 2.0);
    EXPECT_LT(claimAfter, 2.0 + kStep);
    // Display only: nothing is paid into the wallet at level end.
    EXPECT_EQ(Stored("LevelNumber"), 15);
}

// The empty text is refused first, because all_of is true for an empty range. A sign, a point or a
// space fails as well, so "1234.75" and "-1" are not whole numbers. The character is taken as
// unsigned char because isdigit is undefined for negative values.
bool WholeNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// The labels as drawn frame by frame, from the first frame of the count-up on.
std::vector<int> CountedFrames(const std::vector<std::string>& shown) {
    // Frames that still show kEditorText are left out wherever they occur, so index 0 is the first
    // frame on which the count-up wrote the label.
    std::vector<int> values;
    for (const std::string& text : shown) {
        if (text == kEditorText) {
            continue;
        }
        EXPECT_TRUE(WholeNumber(text)) << "\"" << text << "\"";
        // The check keeps std::stoi from throwing on text without digits. The -1 keeps the frame's
        // place in the list and fails the later checks too: in front it is not 0, and after a
        // count it breaks the ascending order.
        values.push_back(WholeNumber(text) ? std::stoi(text) : -1);
    }
    return values;
}

// Checks one label's frames against the rule of the count-up: start at 0, never fall, reach the
// target exactly one second later and stay there. The ASSERTs leave only this helper, so a caller
// that checks two labels still gets to the second one.
void ExpectCountUp(const std::vector<int>& values, int target) {
    // The number of frames in one second, which is also the index where the target must first
    // appear. With a step of 1/64 s it is 64: frames 0 to 63 lie below the target and frame 64
    // shows it.
    const int oneSecond = static_cast<int>(1.0 / kStep);
    // There must be more frames than the index of the target, as the lookup at oneSecond / 2 below
    // reads the list without a bounds check.
    ASSERT_GT(static_cast<int>(values.size()), oneSecond);
    EXPECT_EQ(values.front(), 0) << "the first frame shows 0";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    const auto first = std::find(values.begin(), values.end(), target);
    ASSERT_NE(first, values.end());
    // Below the target for the whole second, then the target and nothing else.
    EXPECT_EQ(first - values.begin(), oneSecond);
    EXPECT_TRUE(std::all_of(first, values.end(), [&](int v) { return v == target; }));
    // Halfway through, the label must lie strictly between 0 and the target. This catches a label
    // that holds 0 for the second and then jumps, which the order and arrival checks would let
    // pass.
    EXPECT_GT(values[static_cast<std::size_t>(oneSecond / 2)], 0);
    EXPECT_LT(values[static_cast<std::size_t>(oneSecond / 2)], target);
}

TEST_F(GamePlayLevelComplete, CoinCountUpRisesInWholeNumbersForOneSecond) {
    // The fraction shows two things: the label cuts 1234.75 down to 1234 instead of rounding it up
    // to 1235, and the wallet keeps its .75, so the counting works on a copy for display.
    store.SetFloat("TotalScore", 1234.75f);
    PlayAndStart(15);  // levelCash 1500
    ui->LevelUp();
    // The claim background is due after 2.8 + 2.5 = 5.3 s, inside the 6 s limit. A negative result
    // from RunUntil means the limit ran out, and the test stops there because no label would have
    // counted.
    ASSERT_GE(RunUntil([&] { return claimBg->activeSelf(); }, 6.0), 0.0);
    Frames(64 * 2);

    ExpectCountUp(CountedFrames(cashWatch.shown), 1500);
    ExpectCountUp(CountedFrames(balanceWatch.shown), 1234);
    EXPECT_FLOAT_EQ(wallet->balance, 1234.75f);
}

struct StarCase {
    // A larger value earns more stars: 61 gives three, 45 two and 30 one.
    float elapsedSeconds;  // of the level's 120
    int stars;
};

class GamePlayStarScreen : public GamePlayTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(GamePlayStarScreen, ClaimOpensTheStarsAndTheControlsFollowAfter2s) {
    PlayAndStart(3);
    ui->LevelUp();
    ASSERT_GE(RunUntil([&] { return claimButton->activeSelf(); }, 10.0), 0.0);
    // Set only now, right before the claim, so the time spent waiting for the button cannot shift
    // the case's value. It also shows that the rating reads the clock at the claim and not when
    // the level was completed.
    elapsed->elapsed = GetParam().elapsedSeconds;
    // Full volume first, so the 0 expected with the buttons must come from the sequence itself.
    audio.SetVolume(1.0f);
    // Drops the ad calls made up to here. The comparison below is for the whole list in order, so
    // an earlier call left in the record would fail it.
    ads->TakeCallRecord();

    end->OnClaim();
    EXPECT_FALSE(claimBg->activeSelf());
    EXPECT_TRUE(starPanel->activeSelf());
    EXPECT_TRUE(vfxCamera->gameObject().activeSelf());
    EXPECT_EQ(canvas->renderMode, fo::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), vfxCamera);
    EXPECT_EQ(end->shownStars(), GetParam().stars);
    EXPECT_EQ(stars->starCount(), GetParam().stars);
    EXPECT_TRUE(stars->playing());

    // The two seconds run from OnClaim. Only the first button ends the wait, and the second is
    // checked without another frame, so both must appear together.
    const double buttonsAfter = RunUntil([&] { return levelUpButtons[0]->activeSelf(); }, 4.0);
    EXPECT_GE(buttonsAfter, 2.0);
    EXPECT_LT(buttonsAfter, 2.0 + kStep);
    EXPECT_TRUE(levelUpButtons[1]->activeSelf());
    EXPECT_FLOAT_EQ(audio.volume(), 0.0f);
    EXPECT_EQ(ads->TakeCallRecord(),
              (Calls{"ShowBanner", "ExecuteSequence_Interstitial", "ShowAdmobBannerRectangle"}));
}

INSTANTIATE_TEST_SUITE_P(GamePlay, GamePlayStarScreen,
                         ::testing::Values(StarCase{61.0f, 3}, StarCase{45.0f, 2},
                                           StarCase{30.0f, 1}));

TEST_F(GamePlayTest, WithoutAnElapsedClockTheRunIsRatedOneStarAndItIsLogged) {
    PlayAndStart(3);
    // The reference is cleared before the level is completed, so the whole sequence runs without a
    // clock. It must still reach the claim button and the stars, with the lowest rating and a
    // logged error in place of a stop.
    end->clock = fo::Ref<ElapsedClock>();
    ui->LevelUp();
    ASSERT_GE(RunUntil([&] { return claimButton->activeSelf(); }, 10.0), 0.0);
    end->OnClaim();
    EXPECT_EQ(end->shownStars(), 1);
    EXPECT_EQ(stars->starCount(), 1);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no elapsed clock"));
}

// ---- the reward per level number ----------------------------------------------------------

enum class Reward { Grenades, HealthBoxes, Weapon, Congrats, Rating, None };

struct RewardCase {
    int level;
    // The stored "rate" value. It decides only level 4 among the cases: 0 opens the rating panel,
    // 1 gives health boxes.
    int rate;
    Reward reward;
};

class GamePlayReward : public GamePlayTest, public ::testing::WithParamInterface<RewardCase> {};

// Easy, the level is the highest unlocked, only weapon 1 owned and no coins.
TEST_P(GamePlayReward, NextLevelOpensTheLevelsRewardAndItsActionAdvances) {
    // The stored counts start above zero and differ from each other, so adding can be told from
    // overwriting and one key from another: grenades go from 3 to 5 and from 7 to 9, health boxes
    // from 1 to 3. A reward of the other kind must leave them as they were.
    const RewardCase& c = GetParam();
    store.SetInt("EasyLevelUnlock", c.level);
    store.SetInt("rate", c.rate);
    store.SetInt("Weapon_1", 1);
    store.SetInt("HealthBoxes", 1);
    store.SetInt("PurchaseGrenade", 3);
    store.SetInt("PurchaseGrenades", 7);
    PlayAndStart(c.level);
    // The test goes straight to the next-level control without completing the level, so it opens
    // the panel by hand. Otherwise the check that OnNextLevel closes it would pass on a panel that
    // was never open.
    levelUpPanel->SetActive(true);

    end->OnNextLevel();
    EXPECT_FALSE(levelUpPanel->activeSelf());
    EXPECT_EQ(LoggedExactly("levelNumber=" + std::to_string(c.level)), 1);
    EXPECT_EQ(CountOf(ads->TakeCallRecord(), "RequestInterstitial"), 1);
    const bool panel = c.reward == Reward::Grenades || c.reward == Reward::HealthBoxes;
    EXPECT_EQ(rewardPanel->activeSelf(), panel);
    EXPECT_EQ(ratePanel->activeSelf(), c.reward == Reward::Rating);
    EXPECT_EQ(congratsPanel->activeSelf(), c.reward == Reward::Congrats);
    // The four case lines are checked for every reward, with 0 expected for those that do not
    // apply. A level that ran two branches would be caught here even if the panels looked right.
    EXPECT_EQ(LoggedExactly("Case _000"), c.reward == Reward::Grenades ? 1 : 0);
    EXPECT_EQ(LoggedExactly("Case _0001"), c.reward == Reward::HealthBoxes ? 1 : 0);
    EXPECT_EQ(LoggedExactly("Case _0002"), c.reward == Reward::Weapon ? 1 : 0);
    EXPECT_EQ(LoggedExactly("Case _0003"), c.reward == Reward::Congrats ? 1 : 0);

    switch (c.reward) {
        case Reward::Grenades:
        case Reward::HealthBoxes: {
            // Grenades and health boxes share the picture array with the weapons, whose pictures
            // the weapon walk below looks up by weapon number. Reordering the array changes both.
            const int picture = c.reward == Reward::Grenades ? 6 : 7;
            EXPECT_EQ(rewardPicture->spriteName(), rewardCatalog.playerImages[picture]);
            EXPECT_TRUE(rewardPicture->gameObject().activeSelf());
            // The panel says what it gives.
            EXPECT_EQ(rewardText->text(),
                      c.reward == Reward::Grenades ? "2 grenades" : "2 health boxes");
            EXPECT_EQ(canvas->renderMode, fo::RenderMode::ScreenSpaceOverlay);
            EXPECT_EQ(Stored("LevelNumber"), c.level);  // the step waits for the button
            // Pressed through the button, so the test also covers that the sequence attached the
            // action that fits the reward on show.
            unlockButton->onClick.Invoke();
            EXPECT_FALSE(rewardPanel->activeSelf());
            EXPECT_EQ(Stored("PurchaseGrenade"), c.reward == Reward::Grenades ? 5 : 3);
            EXPECT_EQ(Stored("PurchaseGrenades"), c.reward == Reward::Grenades ? 9 : 7);
            EXPECT_EQ(Stored("HealthBoxes"), c.reward == Reward::HealthBoxes ? 3 : 1);
            EXPECT_EQ(Stored("LevelNumber"), c.level + 1);
            EXPECT_EQ(Stored("EasyLevelUnlock"), c.level + 1);
            EXPECT_TRUE(loadingCurrent->activeSelf());
            break;
        }
        case Reward::Weapon:  // no coins for weapon 2: the next run follows at once
            EXPECT_EQ(Stored("Weapon_2"), 1);
            EXPECT_EQ(Stored("LevelNumber"), c.level + 1);
            EXPECT_TRUE(loadingCurrent->activeSelf());
            break;
        case Reward::Congrats:
            EXPECT_TRUE(audio.pause());
            EXPECT_EQ(LoggedExactly("Congrates ovr here"), 1);
            // Congratulations and rating share the checks below: both panels hold the progression
            // step back, so level and unlock are still the old ones and no loading has begun.
            [[fallthrough]];
        case Reward::Rating:
            EXPECT_EQ(Stored("LevelNumber"), c.level);
            EXPECT_EQ(Stored("EasyLevelUnlock"), c.level);
            EXPECT_FALSE(loadingCurrent->activeSelf());
            break;
        case Reward::None:  // level 17 of easy: the step follows at once and promotes
            // Unlock 17 becomes 18, one past the last level, while the level number starts again
            // at 1 on the next difficulty. The value 18 marks the difficulty as finished and is
            // not a level to load.
            EXPECT_EQ(Stored("EasyLevelUnlock"), c.level + 1);
            EXPECT_EQ(Stored("Difficulty"), 1);
            EXPECT_EQ(Stored("LevelNumber"), 1);
            EXPECT_TRUE(loadingCurrent->activeSelf());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    GamePlay, GamePlayReward,
    ::testing::Values(RewardCase{1, 0, Reward::Grenades}, RewardCase{2, 0, Reward::HealthBoxes},
                      RewardCase{3, 0, Reward::Grenades}, RewardCase{4, 0, Reward::Rating},
                      RewardCase{4, 1, Reward::HealthBoxes}, RewardCase{5, 0, Reward::Weapon},
                      RewardCase{6, 0, Reward::Grenades}, RewardCase{7, 0, Reward::HealthBoxes},
                      RewardCase{8, 0, Reward::Grenades}, RewardCase{9, 0, Reward::HealthBoxes},
                      RewardCase{10, 0, Reward::Weapon}, RewardCase{11, 0, Reward::HealthBoxes},
                      RewardCase{12, 0, Reward::Grenades}, RewardCase{13, 0, Reward::HealthBoxes},
                      RewardCase{14, 0, Reward::Grenades}, RewardCase{15, 0, Reward::Grenades},
                      RewardCase{16, 0, Reward::Congrats}, RewardCase{17, 0, Reward::None}),
    [](const auto& info) {
        // The test framework needs unique names made of letters, digits and underscores. The rate
        // is part of the name because level 4 is listed twice, as Level4Rate0 and Level4Rate1.
        return "Level" + std::to_string(info.param.level) + "Rate" +
               std::to_string(info.param.rate);
    });

// The last level of hard has no next run: the menu follows, with no progression step.
TEST_F(GamePlayTest, LastLevelOfHardLeadsToTheMenu) {
    store.SetInt("Difficulty", 2);
    store.SetInt("HardLevelUnlock", 17);
    // Level and unlock are both 17, so a step taken by mistake would show as 18 in either key.
    PlayAndStart(17);
    end->OnNextLevel();
    EXPECT_TRUE(loadingBack->activeSelf());
    EXPECT_FALSE(loadingCurrent->activeSelf());
    EXPECT_EQ(Stored("LevelNumber"), 17);
    EXPECT_EQ(Stored("HardLevelUnlock"), 17);
}

// A save whose level number is INT_MIN: the scene and the level end read it within range (the
// debug build's UBSan stops at any overflow), and no step stores a level outside the campaign.
TEST_F(GamePlayTest, ALevelNumberOfIntMinPlaysNothingAndStepsNowhere) {
    // Only Play, without starting a level, as there is none for this number. The frames after it
    // let the scene's updates read the value before the step is asked for.
    Play(INT_MIN);
    Frames(30);
    end->AdvanceToNextLevel();
    EXPECT_EQ(Stored("LevelNumber"), INT_MIN) << "nothing stored";
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "outside 1 to 17"));
    EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, "\"LevelNumber\" = -2147483648"));
}

using GamePlayRewardAction = GamePlayTest;

// Calls the reward action directly, with the panel opened by hand so that its closing can be seen.
// Payment and step must share a commit: were they apart, a kill between them could keep the
// grenades and leave level 1 to pay them again.
TEST_F(GamePlayRewardAction, GrenadesGoToTheHeldCountAndTheRunningTotal) {
    store.SetInt("PurchaseGrenade", 3);
    store.SetInt("PurchaseGrenades", 7);
    Play(1);
    rewardPanel->SetActive(true);
    // Counted after the scene is up, so commits made while it loads do not enter the comparison.
    const int commits = store.Commits();
    end->TakeGrenadeReward();
    EXPECT_EQ(store.Commits(), commits + 1) << "the reward and the step are one commit";
    EXPECT_EQ(wallet->grenades, 5);
    EXPECT_EQ(Stored("PurchaseGrenade"), 5);
    EXPECT_EQ(Stored("PurchaseGrenades"), 9);
    EXPECT_FALSE(rewardPanel->activeSelf());
    EXPECT_EQ(Stored("LevelNumber"), 2);
}

TEST_F(GamePlayRewardAction, HealthBoxesGoToTheWallet) {
    store.SetInt("HealthBoxes", 1);
    Play(2);
    rewardPanel->SetActive(true);
    const int commits = store.Commits();
    end->TakeHealthBoxReward();
    EXPECT_EQ(store.Commits(), commits + 1) << "the reward and the step are one commit";
    EXPECT_EQ(wallet->healthBoxes, 3);
    EXPECT_EQ(Stored("HealthBoxes"), 3);
    EXPECT_FALSE(rewardPanel->activeSelf());
    EXPECT_EQ(Stored("LevelNumber"), 3);
}

// ---- the weapon walk ------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    int owned;       // weapons 1..owned are owned
    int balanceGap;  // balance = price of the first locked weapon + gap
    // Whether the reward panel opens, which needs a balance that covers the price. The weapon is
    // unlocked either way; without the panel it comes at once and the selected weapon stays the
    // same.
    bool panel;
    int unlocked;  // the weapon the walk unlocks, 0 for none
};

class GamePlayWeaponWalk : public GamePlayTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(GamePlayWeaponWalk, UnlocksTheFirstLockedWeaponAndTakesOneProgressionStep) {
    const WalkCase& c = GetParam();
    for (int n = 1; n <= c.owned; ++n) {
        store.SetInt(("Weapon_" + std::to_string(n)).c_str(), 1);
    }
    store.SetInt("SlectedWeaponIndex", 1);
    // With three owned this is weapon 4. With every weapon owned it is kWeapons + 1, which is also
    // used as an index into the prices below, so that table has to reach one entry past the last
    // weapon.
    const int firstLocked = std::min(c.owned + 1, kWeapons + 1);
    // A gap of 0 makes the balance equal to the price, which counts as covered and opens the
    // panel. A gap of -1 is one coin short and gives the weapon without it.
    store.SetFloat("TotalScore",
                   static_cast<float>(rewardCatalog.playerPrice[firstLocked] + c.balanceGap));
    store.SetInt("EasyLevelUnlock", 5);
    PlayAndStart(5);

    const int commitsBefore = store.Commits();
    end->OnNextLevel();
    // Shown: nothing stored yet. Not shown: the weapon and the step at once, in one commit.
    EXPECT_EQ(store.Commits(), commitsBefore + (c.panel ? 0 : 1));
    EXPECT_EQ(rewardPanel->activeSelf(), c.panel);
    // Zero stands for no weapon, so the checks on a weapon number are skipped when the walk finds
    // none locked.
    if (c.unlocked > 0) {
        EXPECT_EQ(end->offeredWeapon, c.unlocked);
    }
    if (c.panel) {
        EXPECT_EQ(rewardPicture->spriteName(), rewardCatalog.playerImages[c.unlocked]);
        // The weapon is stored with the step the button takes, in one commit: a kill while
        // the panel shows leaves the level to play again with its reward still to come.
        EXPECT_EQ(Stored(("Weapon_" + std::to_string(c.unlocked)).c_str()), 0);
        EXPECT_EQ(Stored("SlectedWeaponIndex"), 1);
        EXPECT_EQ(Stored("LevelNumber"), 5);
        const int commits = store.Commits();
        unlockButton->onClick.Invoke();
        EXPECT_EQ(store.Commits(), commits + 1) << "the weapon and the step are one commit";
        EXPECT_FALSE(rewardPanel->activeSelf());
        // Taking the weapon through the panel also selects it. In the branch below the selection
        // stays on weapon 1, although the weapon is unlocked there too.
        EXPECT_EQ(Stored("SlectedWeaponIndex"), c.unlocked);
    } else {
        EXPECT_EQ(Stored("SlectedWeaponIndex"), 1);
    }
    if (c.unlocked > 0) {
        EXPECT_EQ(Stored(("Weapon_" + std::to_string(c.unlocked)).c_str()), 1);
    }
    // Asks for the key and not its value, since a stored 0 would read the same as a missing one.
    // The walk must stop at the last weapon and write no entry beyond it.
    EXPECT_FALSE(store.HasKey("Weapon_" + std::to_string(kWeapons + 1)));
    // Exactly one step, however many owned weapons the walk passed.
    EXPECT_EQ(Stored("LevelNumber"), 6);
    EXPECT_EQ(Stored("EasyLevelUnlock"), 6);
    EXPECT_TRUE(loadingCurrent->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    GamePlay, GamePlayWeaponWalk,
    ::testing::Values(WalkCase{"PriceCoveredShowsWeapon2", 1, 0, true, 2},
                      WalkCase{"PriceNotCoveredUnlocksWeapon2AtOnce", 1, -1, false, 2},
                      WalkCase{"ThreeOwnedPriceCoveredShowsWeapon4", 3, 100, true, 4},
                      WalkCase{"ThreeOwnedPriceNotCovered", 3, -1, false, 4},
                      WalkCase{"EveryWeaponOwned", kWeapons, 100000, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- progression ----------------------------------------------------------------------------

struct StepCase {
    const char* name;
    int difficulty;
    int level;
    // The highest level open on the played difficulty before the step. The step raises it only
    // when this very level is played: level 3 with unlock 8 moves on to level 4 and leaves the 8.
    int unlock;
    int levelAfter;
    int unlockAfter;
    int difficultyAfter;
};

// Gives the key under which a difficulty's highest open level is stored. The spelling is part of
// the saved data and must match it exactly. Other numbers give nullptr, so callers keep to 0 to 2;
// the case with difficulty 3 reaches this only through loops over the three known ones.
const char* UnlockKey(int difficulty) {
    switch (difficulty) {
        case 0:
            return "EasyLevelUnlock";
        case 1:
            return "MediamLevelUnlock";
        case 2:
            return "HardLevelUnlock";
        default:
            return nullptr;
    }
}

class GamePlayProgression : public GamePlayTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GamePlayProgression, AdvancesLevelUnlockAndDifficultyOnce) {
    const StepCase& c = GetParam();
    store.SetInt("Difficulty", c.difficulty);
    for (int d = 0; d < 3; ++d) {
        // The other difficulties hold 4, a value no case expects as a result, so a step that
        // writes to the wrong key shows up. With difficulty 3 all three keys hold 4 and must keep
        // it.
        store.SetInt(UnlockKey(d), d == c.difficulty ? c.unlock : 4);
    }
    Play(c.level);

    end->AdvanceToNextLevel();
    // Without the refusal, the first case would end on level 3 in place of 2.
    end->AdvanceToNextLevel();  // a second step in one run is refused
    EXPECT_EQ(Stored("LevelNumber"), c.levelAfter);
    EXPECT_EQ(Stored("Difficulty"), c.difficultyAfter);
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(Stored(UnlockKey(d)), d == c.difficulty ? c.unlockAfter : 4) << UnlockKey(d);
    }
    // The line names the level after the one played even when a promotion follows: for easy level
    // 16 it says 17 while the stored level number becomes 1. Exactly one line also proves that the
    // second call stopped before logging.
    EXPECT_EQ(LoggedExactly("levelNumber in unlock=" + std::to_string(c.level + 1)), 1);
    EXPECT_TRUE(loadingCurrent->activeSelf());
    EXPECT_FALSE(loadingBack->activeSelf());
}

// A promotion happens when the step itself raises the unlock to the difficulty's limit, 17 on easy
// and 16 on medium. Easy level 16 with unlock 16 therefore leads to medium level 1, while the same
// level with unlock 17 just goes on to level 17.
INSTANTIATE_TEST_SUITE_P(
    GamePlay, GamePlayProgression,
    ::testing::Values(StepCase{"EasyHighestUnlocked", 0, 1, 1, 2, 2, 0},
                      StepCase{"EasyReplayOfAnEarlierLevel", 0, 3, 8, 4, 8, 0},
                      StepCase{"EasyUnlock17Promotes", 0, 16, 16, 1, 17, 1},
                      StepCase{"EasyReplayOf16DoesNotPromote", 0, 16, 17, 17, 17, 0},
                      StepCase{"MediumHighestUnlocked", 1, 14, 14, 15, 15, 1},
                      StepCase{"MediumLevel15PromotesToHard", 1, 15, 15, 1, 16, 2},
                      StepCase{"MediumReplayOf15DoesNotPromote", 1, 15, 16, 16, 16, 1},
                      StepCase{"HardHighestUnlocked", 2, 16, 16, 17, 17, 2},
                      StepCase{"HardReplayOfAnEarlierLevel", 2, 3, 10, 4, 10, 2},
                      StepCase{"UnknownDifficultyOnlyAdvancesTheLevel", 3, 7, 0, 8, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the panels that lead on: congratulations and rating ------------------------------------

struct CongratsCase {
    const char* name;
    int difficulty;
    int levelAfter;
    int difficultyAfter;
};

class GamePlayCongrats : public GamePlayTest, public ::testing::WithParamInterface<CongratsCase> {};

// The unlock reaches 17 on both difficulties, but only easy is promoted by it and starts at level
// 1 of the next; hard goes on to its own level 17. Continue also lifts the audio pause that
// opening the panel set.
TEST_P(GamePlayCongrats, Level16KeepsTheLevelAndContinueAdvancesIt) {
    const CongratsCase& c = GetParam();
    store.SetInt("Difficulty", c.difficulty);
    store.SetInt(UnlockKey(c.difficulty), 16);
    PlayAndStart(16);
    end->OnNextLevel();
    EXPECT_TRUE(congratsPanel->activeSelf());
    EXPECT_EQ(Stored("LevelNumber"), 16);
    EXPECT_FALSE(loadingCurrent->activeSelf());

    end->OnCongratulationsContinue();
    EXPECT_FALSE(congratsPanel->activeSelf());
    EXPECT_FALSE(audio.pause());
    EXPECT_EQ(Stored("LevelNumber"), c.levelAfter);
    EXPECT_EQ(Stored(UnlockKey(c.difficulty)), 17);
    EXPECT_EQ(Stored("Difficulty"), c.difficultyAfter);
    EXPECT_TRUE(loadingCurrent->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(GamePlay, GamePlayCongrats,
                         ::testing::Values(CongratsCase{"EasyPromotesToMedium", 0, 1, 1},
                                           CongratsCase{"HardGoesOnTo17", 2, 17, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

using GamePlayRating = GamePlayTest;

TEST_F(GamePlayRating, Level4UnratedShowsOnlyTheRatingPanelAndItsConfirmAdvances) {
    store.SetInt("EasyLevelUnlock", 4);
    PlayAndStart(4);
    end->OnNextLevel();
    EXPECT_TRUE(ratePanel->activeSelf());
    EXPECT_FALSE(rewardPanel->activeSelf());
    EXPECT_EQ(Stored("LevelNumber"), 4);
    // The way on waits for the panel however long the player takes.
    Frames(64 * 10);
    EXPECT_TRUE(ratePanel->activeSelf());
    EXPECT_FALSE(loadingCurrent->activeSelf());
    EXPECT_EQ(Stored("EasyLevelUnlock"), 4);

    // Closing the panel is what takes the step, so level and unlock move together only now, from 4
    // to 5.
    end->RatingPanelDone();
    EXPECT_FALSE(ratePanel->activeSelf());
    EXPECT_EQ(Stored("LevelNumber"), 5);
    EXPECT_EQ(Stored("EasyLevelUnlock"), 5);
    EXPECT_TRUE(loadingCurrent->activeSelf());
}

TEST_F(GamePlayRating, TheRatingPanelsWayOnDoesNothingUnlessTheRunOpenedThePanel) {
    store.SetInt("EasyLevelUnlock", 3);
    PlayAndStart(3);
    // The panel was never opened in this run, so the call must be refused with a warning;
    // otherwise level 3 could be stepped past without its reward.
    end->RatingPanelDone();
    EXPECT_FALSE(loadingCurrent->activeSelf());
    EXPECT_EQ(Stored("LevelNumber"), 3);
    EXPECT_EQ(Stored("EasyLevelUnlock"), 3);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, "rating panel was not opened"));

    // Opened by level 4's next-level control, it leads on once, however often it is closed.
    store.SetInt("EasyLevelUnlock", 4);
    PlayAndStart(4);
    end->OnNextLevel();
    end->RatingPanelDone();
    // A repeated close must not step again, or the stored level would be 6.
    end->RatingPanelDone();
    EXPECT_EQ(Stored("LevelNumber"), 5);
    EXPECT_EQ(Stored("EasyLevelUnlock"), 5);
}

// ---- the last level of a difficulty, replayed after a promotion ---------------------------

struct LastLevelCase {
    const char* name;
    int difficulty;
    int unlock;      // the played difficulty's
    // Zero means the next difficulty was never opened. Replaying level 17 then leads to the menu,
    // unless this run is itself the one that raises the unlock from 17, which promotes and goes on
    // regardless.
    int nextUnlock;  // the next difficulty's
    bool toMenu;     // otherwise the next difficulty's level 1 loads
    int difficultyAfter;
};

class GamePlayLastLevel : public GamePlayTest,
                          public ::testing::WithParamInterface<LastLevelCase> {};

TEST_P(GamePlayLastLevel, Level17LeadsToTheNextDifficultyOrTheMenuNeverToLevel18) {
    const LastLevelCase& c = GetParam();
    store.SetInt("Difficulty", c.difficulty);
    store.SetInt(UnlockKey(c.difficulty), c.unlock);
    // Hard has no next difficulty, and UnlockKey would return nullptr for 3.
    if (c.difficulty < 2) {
        store.SetInt(UnlockKey(c.difficulty + 1), c.nextUnlock);
    }
    PlayAndStart(17);
    end->OnNextLevel();  // level 17 gives no reward: the step follows at once
    EXPECT_EQ(loadingBack->activeSelf(), c.toMenu);
    EXPECT_EQ(loadingCurrent->activeSelf(), !c.toMenu);
    EXPECT_EQ(Stored("Difficulty"), c.difficultyAfter);
    // On the way to the menu the level number stays 17, so the save never points at a level 18.
    EXPECT_EQ(Stored("LevelNumber"), c.toMenu ? 17 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    GamePlay, GamePlayLastLevel,
    ::testing::Values(LastLevelCase{"EasyPastTheLastLevel", 0, 18, 1, false, 1},
                      LastLevelCase{"EasyFrontierPromotes", 0, 17, 5, false, 1},
                      LastLevelCase{"EasyMediumNeverOpened", 0, 18, 0, true, 0},
                      LastLevelCase{"MediumPastTheLastLevel", 1, 18, 1, false, 2},
                      LastLevelCase{"MediumHardNeverOpened", 1, 18, 0, true, 1},
                      LastLevelCase{"MediumFrontierPromotesAndOpensHard", 1, 17, 0, false, 2},
                      LastLevelCase{"Hard", 2, 18, 0, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- leaving the level end by replay or menu ----------------------------------------------

class GamePlayLeaveLevelEnd : public GamePlayTest {
protected:
    // Completes the stored level up to the level-complete controls.
    void CompleteToTheControls() {
        // The ASSERTs here return from this helper only, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. The limits leave room for the waits: 7.3 s up to the claim
        // button within 10 s, and 2 s up to the controls within 3 s. No progression step has been
        // taken when it returns.
        ui->LevelUp();
        ASSERT_GE(RunUntil([&] { return claimButton->activeSelf(); }, 10.0), 0.0);
        end->OnClaim();
        ASSERT_GE(RunUntil([&] { return levelUpButtons[0]->activeSelf(); }, 3.0), 0.0);
    }
};

struct LeaveCase {
    const char* name;
    int difficulty;
    int level;
    int unlock;
    // True leaves through the menu, false through replay.
    bool home;
    // after leaving
    int unlockAfter;
    int difficultyAfter;
    int levelAfter;
};

class GamePlayLeaveKeepsTheUnlock : public GamePlayLeaveLevelEnd,
                                    public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GamePlayLeaveKeepsTheUnlock, AndNoRewardNorSecondStepFollows) {
    const LeaveCase& c = GetParam();
    store.SetInt("Difficulty", c.difficulty);
    store.SetInt(UnlockKey(c.difficulty), c.unlock);
    store.SetInt("PurchaseGrenade", 3);
    PlayAndStart(c.level);
    ASSERT_NO_FATAL_FAILURE(CompleteToTheControls());

    if (c.home) {
        ui->OnHome();
    } else {
        ui->OnReplay();
    }
    EXPECT_EQ(loadingBack->activeSelf(), c.home);
    EXPECT_EQ(loadingCurrent->activeSelf(), !c.home);
    // Completing the level is enough to earn the unlock, even though the next-level control was
    // never used. After level 1 the unlock goes from 1 to 2 while the level number stays 1.
    EXPECT_EQ(Stored(UnlockKey(c.difficulty)), c.unlockAfter);
    EXPECT_EQ(Stored("Difficulty"), c.difficultyAfter);
    EXPECT_EQ(Stored("LevelNumber"), c.levelAfter);

    // The scene is on its way out; nothing the level end still holds pays or steps again.
    end->OnNextLevel();
    // Called directly with no reward panel open; the 3 grenades stored at the start must still be
    // 3 afterwards.
    end->TakeGrenadeReward();
    end->AdvanceToNextLevel();
    ui->OnHome();
    EXPECT_FALSE(rewardPanel->activeSelf());
    EXPECT_EQ(Stored("PurchaseGrenade"), 3);
    EXPECT_EQ(Stored(UnlockKey(c.difficulty)), c.unlockAfter);
    EXPECT_EQ(Stored("Difficulty"), c.difficultyAfter);
    EXPECT_EQ(Stored("LevelNumber"), c.levelAfter);
}

// Leaving for the menu after easy level 16 promotes at once, to difficulty 1 and level 1. A replay
// stores the unlock of 17 but holds the promotion back, since otherwise the replay would load
// medium level 1 and not the level just played.
INSTANTIATE_TEST_SUITE_P(
    GamePlay, GamePlayLeaveKeepsTheUnlock,
    ::testing::Values(LeaveCase{"HomeAfterLevel1", 0, 1, 1, true, 2, 0, 1},
                      LeaveCase{"ReplayAfterLevel1", 0, 1, 1, false, 2, 0, 1},
                      LeaveCase{"HomeAfterAReplayBelowTheFrontier", 0, 3, 8, true, 8, 0, 3},
                      LeaveCase{"HomeAfterEasy16Promotes", 0, 16, 16, true, 17, 1, 1},
                      // a replay plays the same level on the same difficulty
                      LeaveCase{"ReplayAfterEasy16DefersThePromotion", 0, 16, 16, false, 17, 0, 16},
                      LeaveCase{"HomeAfterMedium15Promotes", 1, 15, 15, true, 16, 2, 1},
                      LeaveCase{"HomeAfterHard17", 2, 17, 17, true, 17, 2, 17}),
    [](const auto& info) { return std::string(info.param.name); });

// The weapon on show is the player's whatever the way out: leaving stores it with the unlock,
// in one commit.
TEST_F(GamePlayLeaveLevelEnd, HomeWhileTheWeaponRewardShowsKeepsTheWeaponWithTheUnlock) {
    store.SetInt("Weapon_1", 1);
    store.SetInt("SlectedWeaponIndex", 1);
    store.SetInt("EasyLevelUnlock", 5);
    // Exactly the price of weapon 2, so the reward panel opens and holds the weapon back until its
    // button is pressed or the level is left.
    store.SetFloat("TotalScore", static_cast<float>(rewardCatalog.playerPrice[2]));
    PlayAndStart(5);
    ASSERT_NO_FATAL_FAILURE(CompleteToTheControls());
    end->OnNextLevel();
    ASSERT_TRUE(rewardPanel->activeSelf());
    const int commits = store.Commits();
    ui->OnHome();
    EXPECT_EQ(store.Commits(), commits + 1);
    EXPECT_EQ(Stored("Weapon_2"), 1);
    EXPECT_EQ(Stored("SlectedWeaponIndex"), 2);
    EXPECT_EQ(Stored("EasyLevelUnlock"), 6);
    EXPECT_EQ(Stored("LevelNumber"), 5) << "leaving keeps the unlock, not the next level";
}

TEST_F(GamePlayLeaveLevelEnd, HomeFromTheCongratulationsPanelKeepsTheUnlockAndThePromotion) {
    store.SetInt("EasyLevelUnlock", 16);
    PlayAndStart(16);
    ASSERT_NO_FATAL_FAILURE(CompleteToTheControls());
    end->OnNextLevel();
    ASSERT_TRUE(congratsPanel->activeSelf());

    // Continue is never pressed, yet the result is the same as leaving from the level-complete
    // controls: unlock 17, medium, level 1.
    ui->OnHome();
    EXPECT_TRUE(loadingBack->activeSelf());
    EXPECT_EQ(Stored("EasyLevelUnlock"), 17);
    EXPECT_EQ(Stored("Difficulty"), 1);
    EXPECT_EQ(Stored("LevelNumber"), 1);
}

TEST_F(GamePlayLeaveLevelEnd, LeavingAfterTheStepWasMadeChangesNothing) {
    store.SetInt("EasyLevelUnlock", 1);
    PlayAndStart(1);
    ASSERT_NO_FATAL_FAILURE(CompleteToTheControls());
    end->OnNextLevel();
    unlockButton->onClick.Invoke();
    // ASSERTs, because the rest of the test only compares against this state: the reward paid and
    // the step taken once, before anything tries to leave.
    ASSERT_EQ(Stored("EasyLevelUnlock"), 2);
    ASSERT_EQ(Stored("LevelNumber"), 2);
    ASSERT_EQ(Stored("PurchaseGrenade"), 2);

    ui->OnHome();
    ui->OnReplay();
    unlockButton->onClick.Invoke();  // the reward is not paid twice
    EXPECT_EQ(Stored("EasyLevelUnlock"), 2);
    EXPECT_EQ(Stored("LevelNumber"), 2);
    EXPECT_EQ(Stored("PurchaseGrenade"), 2);
}

TEST_F(GamePlayLeaveLevelEnd, APausedMenuDuringTheWaitBeforeThePanelStillKeepsTheUnlock) {
    store.SetInt("EasyLevelUnlock", 2);
    PlayAndStart(2);
    ui->LevelUp();
    // Ten frames fall well short of the 2.8 s before the panel opens. The unlock must therefore
    // count from LevelUp itself and not from the panel or the claim.
    Frames(10);
    ui->OnPause();
    ui->OnHome();
    EXPECT_EQ(Stored("EasyLevelUnlock"), 3);
    EXPECT_EQ(Stored("LevelNumber"), 2);
}

TEST_F(GamePlayLeaveLevelEnd, LeavingAFailedOrUnfinishedRunKeepsNothing) {
    // Both passes write the unlock again and start a new run, so the second does not depend on the
    // first. The trace names the pass in a failure message.
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failed" : "unfinished");
        store.SetInt("EasyLevelUnlock", 2);
        PlayAndStart(2);
        if (failed) {
            ui->LevelFail();
            // If a completion were still accepted after the failure, leaving would store unlock 3.
            ui->LevelUp();  // a completion after the failure does nothing
        }
        ui->OnPause();
        ui->OnHome();
        EXPECT_EQ(Stored("EasyLevelUnlock"), 2);
        EXPECT_EQ(Stored("LevelNumber"), 2);
    }
}

}  // namespace
}  // namespace gameplay_test
