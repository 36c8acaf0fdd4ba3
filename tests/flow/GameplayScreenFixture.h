/*
 * Tests drive the gameplay screens by calling Play, which stores a level number, loads the scene
 * through the builder registered in the constructor, and runs one frame. The builder creates a
 * fresh run and objects, wires them into the sequence and then the controller, and leaves pointers
 * to them in the fixture. Those pointers are null before the first load and are replaced by the
 * next. The store, tables, label watches and ad manager belong to the fixture's own setup and are
 * not rebuilt by a load. Tests then step frames or wait on a condition, and read panels, stored
 * values, logs and ad calls.
 */
#pragma once
// A gameplay scene for the level controller and the level-end sequence: a deterministic engine
// with headless audio, an in-memory store and a bare ad manager (no networks: it records the
// calls the screens make), and a scene holding a level run, the wallet, the elapsed clock, the
// briefing, the kit's player, the star effect and plain objects for every panel, handed to the
// controller and the sequence the way the gameplay scene does. The progression table is the
// shipped one.
// Frames are 1/64 s, so sums of them are exact.

#include "ads/AdManager.h"
#include "core/LevelReferenceTimes.h"
#include "core/RewardCatalog.h"
#include "core/Wallet.h"
#include "flow/ElapsedClock.h"
#include "flow/LevelController.h"
#include "flow/LevelEndSequence.h"
#include "missions/GameContent.h"
#include "missions/LevelObjectives.h"
#include "missions/LevelRun.h"
#include "missions/ObjectiveBriefing.h"
#include "missions/ProgressionContent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/packages/StarEffect.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gameplay_test {

inline constexpr int kGamePlay = 2;
// Sizes the per-level tables: reference times, cash and briefing lines. Raising it extends them
// together.
inline constexpr int kLevels = 17;
inline constexpr int kWeapons = 11;
inline constexpr double kStep = 1.0 / 64.0;
// Both cash labels start with this text, so a label still showing it has not been written by the
// screens.
inline constexpr const char* kEditorText = "editor";

// What a label shows when the frame is drawn: read after LateUpdate, before the
// end-of-frame routines, once per frame.
class LabelWatch : public fo::EngineSystem {
public:
    // Pointed at a new label by each scene build; while Get() gives null, nothing is recorded.
    fo::Ref<fo::Text> label;
    // Holds one entry per frame, not per change, and runs on across scene loads because it is not
    // cleared here.
    std::vector<std::string> shown;

    void OnLateFrame(fo::Engine&) override {
        if (const fo::Text* text = label.Get()) {
            shown.push_back(text->text());
        }
    }
};

// Weapon n costs 500 x n; pictures are named "Picture_<index>".
inline RewardCatalog Statics() {
    RewardCatalog rewardCatalog;
    // Runs from 0 to 12, so entries are indexed by weapon number directly: weapon 3 costs 1500 and
    // shows "Picture_3". Entry 0 is a free placeholder, and one entry lies beyond the last weapon.
    for (int n = 0; n <= kWeapons + 1; ++n) {
        rewardCatalog.playerPrice.push_back(500 * n);
        rewardCatalog.playerImages.push_back("Picture_" + std::to_string(n));
    }
    return rewardCatalog;
}

// The shipped progression table, read from the content directory.
inline ProgressionContent ShippedProgression() {
    const GameContentLoad load =
        LoadGameContent(std::filesystem::path(__FILE__).parent_path() / "../../content");
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // reported here and the function still returns. The error is dereferenced only when the check
    // fails.
    EXPECT_FALSE(load.error) << *load.error;
    // Returned by value, so the table outlives the local load result.
    return load.content.progression;
}

// The scene objects are held by raw pointer and belong to the engine. A pointer that a test copied
// before another Play refers to the earlier scene.
class GamePlayTest : public ::testing::Test {
protected:
    // Services first: the engine's teardown still reaches them.
    fo::LogCapture log;
    // Comes before the audio backend and the engine because both take a reference to it when they
    // are built.
    fo::DeterministicClock clock;
    fo::HeadlessAudioBackend audioBackend{clock};
    fo::AudioSystem audio{audioBackend};
    fo::MemoryStore store;
    RewardCatalog rewardCatalog = Statics();
    // Every level has the same reference time, so results that depend on it do not vary with the
    // level number.
    LevelReferenceTimes levelTimes{std::vector<int>(kLevels, 120)};
    LabelWatch cashWatch;
    LabelWatch balanceWatch;
    // levelCash[L - 1] = 100 x L: level 15 shows 1500.
    std::vector<int> levelCash;
    ProgressionContent progression = ShippedProgression();
    // Built after the tables that the scene points into and destroyed before them, so those
    // pointers hold for the engine's whole life.
    fo::Engine engine{clock};
    AdManager* ads = nullptr;  // null once a test removes it

    // The scene's parts, set by each load.
    std::shared_ptr<LevelRun> run;
    LevelController* ui = nullptr;
    LevelEndSequence* end = nullptr;
    Wallet* wallet = nullptr;
    ElapsedClock* elapsed = nullptr;
    ObjectiveBriefing* briefing = nullptr;
    fo::kit::Player* player = nullptr;
    fo::packages::StarEffect* stars = nullptr;
    fo::Canvas* canvas = nullptr;
    fo::Camera* vfxCamera = nullptr;
    fo::Image* rewardPicture = nullptr;
    fo::Text* rewardText = nullptr;
    fo::Button* unlockButton = nullptr;
    fo::Text* cashEarn = nullptr;
    fo::Text* totalCoin = nullptr;
    fo::Text* levelUpLine = nullptr;
    fo::GameObject* loadingBack = nullptr;
    fo::GameObject* loadingCurrent = nullptr;
    fo::GameObject* pausePanel = nullptr;
    fo::GameObject* gamePlayPanel = nullptr;
    fo::GameObject* failedPanel = nullptr;
    fo::GameObject* objectPanel = nullptr;
    fo::GameObject* levelContainer = nullptr;
    fo::GameObject* controlSelect = nullptr;
    fo::GameObject* rewardPanel = nullptr;
    fo::GameObject* missionText = nullptr;
    fo::GameObject* levelUpPanel = nullptr;
    fo::GameObject* claimBg = nullptr;
    fo::GameObject* claimButton = nullptr;
    fo::GameObject* starPanel = nullptr;
    fo::GameObject* ratePanel = nullptr;
    fo::GameObject* congratsPanel = nullptr;
    std::vector<fo::GameObject*> levelUpButtons;
    // Ad calls made by the controller's start.
    std::vector<std::string> startAds;

    // Only registers the scene; Build runs when a test loads it. By then levelCash is filled,
    // which matters because Build hands it to the level-end sequence.
    GamePlayTest() {
        for (int level = 1; level <= kLevels; ++level) {
            levelCash.push_back(100 * level);
        }
        audio.Install(engine);
        engine.services().Provide<fo::KeyValueStore>(&store);
        // The engine is given the watch's address, so the destructor has to remove it again.
        engine.AddSystem(&cashWatch);
        engine.AddSystem(&balanceWatch);
        ads = engine.CreateObject("Ads")->AddComponent<AdManager>();
        engine.scenes().Add(kGamePlay, "GamePlay", [this](fo::Engine& e) { Build(e); });
    }
    // The watches are removed first, then the engine shuts down with audio still installed, and
    // audio goes last.
    ~GamePlayTest() override {
        engine.RemoveSystem(&cashWatch);
        engine.RemoveSystem(&balanceWatch);
        engine.Shutdown();
        audio.Uninstall();
    }

    // Stores the level, loads the scene and runs its first frame (the controller's start).
    void Play(int level) {
        // Written before the load, so the level is already in the store when the scene's
        // components first run.
        store.SetInt("LevelNumber", level);
        engine.LoadScene(kGamePlay);
        if (ads) {
            // Calls recorded up to here are dropped, so startAds holds only those made during the
            // first frame.
            ads->TakeCallRecord();
        }
        Frames(1);
        startAds = ads ? ads->TakeCallRecord() : std::vector<std::string>{};
    }
    // Play, then the briefing typed out and confirmed with automatic fire stored.
    void PlayAndStart(int level) {
        // Stored before Play, so the choice of fire mode is present from the scene's first frame.
        store.SetInt("Automatic", 1);
        Play(level);
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // briefing unconfirmed.
        ASSERT_TRUE(RunUntil([&] { return briefing->typingCompleted; }, 10.0) >= 0.0);
        ui->OnBriefingConfirmed();
        if (ads) {
            // Empties the record again, so a test sees only the ad calls made once play has begun.
            ads->TakeCallRecord();
        }
    }

    void Frames(int n) { engine.AdvanceFrames(n, kStep); }
    // Frames until `done` holds; the game time that took, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& done, double limit) {
        // The condition is tested before any frame runs, so one that already holds gives 0 and
        // leaves the scene untouched. The limit is in game time, so the caller needs that time to
        // be moving. At normal speed, a limit of 10 gives up after 641 frames, the first to pass
        // 640 / 64 = 10 s.
        const double start = engine.time().time;
        while (!done()) {
            if (engine.time().time - start > limit) {
                return -1.0;
            }
            Frames(1);
        }
        return engine.time().time - start;
    }

    int Stored(const char* key) const { return store.GetInt(key); }
    // Every sign of play has to agree: level shown, briefing panel hidden, elapsed clock running,
    // normal time scale and crosshair on. It reads scene pointers, so it needs a Play first.
    bool Playing() const {
        return levelContainer->activeSelf() && !objectPanel->activeSelf() && !elapsed->paused &&
               engine.time().timeScale == 1.0 && player->crosshairOn();
    }
    // Log lines that are exactly `text`.
    int LoggedExactly(std::string_view text) const {
        // Kept in one local so that both iterators come from the same container.
        const auto records = log.Records();
        return static_cast<int>(std::count_if(records.begin(), records.end(),
                                              [&](const auto& r) { return r.text == text; }));
    }
    static int CountOf(const std::vector<std::string>& calls, std::string_view call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

private:
    // Sets only the object's own flag. An active child of a hidden panel, such as RewardText,
    // stays out of sight until its parent is shown.
    fo::GameObject* Panel(fo::Engine& e, const char* name, bool active,
                          fo::GameObject* parent = nullptr) {
        fo::GameObject* o = e.CreateObject(name, parent);
        o->SetActive(active);
        return o;
    }

    void BuildBriefing(fo::Engine& e) {
        briefing = e.CreateObject("Briefing")->AddComponent<ObjectiveBriefing>(run);
        briefing->okButton = Panel(e, "OK", false);
        // Typing runs at the shipped pace, so the time a briefing takes follows the content and
        // not a number set here.
        briefing->characterWait = progression.timings.briefingCharacter;
        briefing->linePause = progression.timings.briefingLinePause;
        briefing->briefingLabel1 = e.CreateObject("Typed 1")->AddComponent<fo::Text>();
        briefing->briefingLabel2 = e.CreateObject("Typed 2")->AddComponent<fo::Text>();
        briefing->briefingLabel3 = e.CreateObject("Typed 3")->AddComponent<fo::Text>();
        levelUpLine = e.CreateObject("LevelUp 1")->AddComponent<fo::Text>();
        // The same label is kept as levelUpLine, which lets a test read the result line without
        // going through the briefing.
        briefing->resultLabel1 = levelUpLine;
        // Entries are pushed in level order, so level L sits at index L - 1: level 3 is at index 2
        // with "Level 3 kills".
        for (int level = 1; level <= kLevels; ++level) {
            const std::string l = "Level " + std::to_string(level);
            briefing->objectiveLines1.push_back(l + " kills");
            briefing->objectiveLines2.push_back(l + " heads");
            briefing->objectiveLines3.push_back(l + " health");
            Objective kills;
            kills.task = ObjectiveKind::Enemykill;
            kills.killTarget = 1;
            // All three slots hold the same one-kill objective. The words "heads" and "health" in
            // the lines are display text and do not change the task.
            briefing->objectivesPerLevel.push_back(LevelObjectives{{kills, kills, kills}});
        }
    }

    // Parts are created before whatever refers to them: run, wallet and clock, then briefing,
    // player and panels, then the level-end sequence, and last the controller that points to it.
    void Build(fo::Engine& e) {
        // A new run for each load, so counts from an earlier level do not carry over. It has to
        // exist before the briefing, sequence and controller, which are all given it.
        run = std::make_shared<LevelRun>();
        wallet = e.CreateObject("Wallet")->AddComponent<Wallet>();
        run->wallet = wallet;
        elapsed = e.CreateObject("Elapsed clock")->AddComponent<ElapsedClock>();
        elapsed->referenceTimes = &levelTimes;
        BuildBriefing(e);
        fo::GameObject* rig = e.CreateObject("Player");
        player = rig->AddComponent<fo::kit::Player>();
        // Starts hidden, so Playing() holds only after something has switched the crosshair on.
        player->crosshair = Panel(e, "Crosshair", false, rig);

        fo::GameObject* canvasObject = e.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<fo::Canvas>();
        stars = fo::packages::CreateStarEffect(*canvasObject);
        vfxCamera = Panel(e, "VfxCamera", false)->AddComponent<fo::Camera>();

        loadingBack = Panel(e, "LoadingBack", false);
        loadingCurrent = Panel(e, "LoadingCurrent", false);
        pausePanel = Panel(e, "Pause", false);
        gamePlayPanel = Panel(e, "GamePlayPanel", true);
        failedPanel = Panel(e, "LevelFailed", false);
        objectPanel = Panel(e, "Objectives", false);
        levelContainer = Panel(e, "LevelContainer", false);
        controlSelect = Panel(e, "ControlSelect", false);
        levelUpPanel = Panel(e, "LevelUp", false);
        // A child of the level-complete panel, like the claim background and button, so it shows
        // only when both its own flag and the panel's are on.
        missionText = Panel(e, "MissionText", false, levelUpPanel);
        claimBg = Panel(e, "ClaimBg", false, levelUpPanel);
        claimButton = Panel(e, "Claim", false, levelUpPanel);
        starPanel = Panel(e, "Stars", false);
        ratePanel = Panel(e, "RateUs", false);
        congratsPanel = Panel(e, "Congrates", false);
        rewardPanel = Panel(e, "Reward", false);
        rewardPicture = Panel(e, "RewardPicture", false, rewardPanel)->AddComponent<fo::Image>();
        rewardText = Panel(e, "RewardText", true, rewardPanel)->AddComponent<fo::Text>();
        unlockButton = e.CreateObject("RewardButton", rewardPanel)->AddComponent<fo::Button>();
        cashEarn = e.CreateObject("CashEarn", claimBg)->AddComponent<fo::Text>(kEditorText);
        totalCoin = e.CreateObject("TotalCoin", claimBg)->AddComponent<fo::Text>(kEditorText);
        // Each load moves the watch to the new label; texts recorded from the previous scene stay
        // in its list.
        cashWatch.label = cashEarn;
        balanceWatch.label = totalCoin;
        // Assigning the list replaces the previous scene's buttons instead of adding to them.
        levelUpButtons = {Panel(e, "Next", false), Panel(e, "Home", false)};

        fo::GameObject* screen = e.CreateObject("GamePlay");
        end = screen->AddComponent<LevelEndSequence>(run);
        LevelEndSequence& l = *end;
        l.briefing = briefing;
        l.clock = elapsed;
        // Points at the fixture's catalog, so a change a test makes to it is seen by the sequence
        // without a reload.
        l.rewardCatalog = &rewardCatalog;
        l.progression = &progression;
        l.levelCash = levelCash;
        l.levelCompletePanel = levelUpPanel;
        l.gamePlayPanel = gamePlayPanel;
        l.missionResults = missionText;
        l.claimBackground = claimBg;
        l.cashEarn = cashEarn;
        l.totalCoin = totalCoin;
        l.claimButton = claimButton;
        l.starScreen = starPanel;
        for (fo::GameObject* button : levelUpButtons) {
            l.levelCompleteButtons.emplace_back(button);
        }
        l.starEffect = stars;
        l.vfxCamera = vfxCamera;
        l.canvas = canvas;
        // The three choices differ from one another, so one used in place of another can be told
        // apart.
        l.starImage = 2;
        l.starEffectChoice = 1;
        l.backgroundChoice = 3;
        l.rewardPanel = rewardPanel;
        l.rewardImage = rewardPicture;
        l.rewardText = rewardText;
        l.rewardButton = unlockButton;
        l.ratingPanel = ratePanel;
        l.congratsPanel = congratsPanel;
        // The controller is given this same panel for replays, so loadingCurrent shows a replay
        // started from either of them.
        l.replayLoadingPanel = loadingCurrent;

        ui = screen->AddComponent<LevelController>(run);
        LevelController& c = *ui;
        c.briefing = briefing;
        c.clock = elapsed;
        c.levelEnd = end;
        c.menuLoadingPanel = loadingBack;
        c.replayLoadingPanel = loadingCurrent;
        c.pausePanel = pausePanel;
        c.gamePlayPanel = gamePlayPanel;
        c.levelFailedPanel = failedPanel;
        // The fixture's objectPanel is the controller's briefing panel, and controlSelect below is
        // its fire mode panel.
        c.briefingPanel = objectPanel;
        c.levelContainer = levelContainer;
        c.fireModePanel = controlSelect;
        // Taken from the shipped timings, so waits in tests should be derived from progression and
        // not from a fixed number.
        c.menuInterstitialDelay = progression.timings.menuInterstitialDelay;
    }
};

}  // namespace gameplay_test
