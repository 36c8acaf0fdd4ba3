/*
 * Builds the whole play scene and wires its parts together; after that, play runs in the
 * components it leaves behind. RegisterGameplayScene stores a builder that fetches the game
 * content, readies the sounds, calls BuildGameplayScene and then applies the screen layouts. The
 * HUD is made early, because the player, the level-run components and the button bindings take
 * controls from it. The SetUp helpers fill in a component's fields, and BindControls connects
 * buttons once its targets exist. Parts of the content are held by address, so it must outlive the
 * scene.
 */
#include "scenes/GameplayScene.h"

#include "scenes/ScreenLayoutApply.h"

#include "controls/InputControl.h"
#include "controls/RemoteWeaponButtons.h"
#include "core/Wallet.h"
#include "core/WalletDisplay.h"
#include "flow/ElapsedClock.h"
#include "flow/KitEventBindings.h"
#include "flow/LevelController.h"
#include "flow/LevelEndSequence.h"
#include "missions/GameContent.h"
#include "missions/KillCounter.h"
#include "missions/LevelLayout.h"
#include "missions/LevelRun.h"
#include "missions/LevelSoldiers.h"
#include "missions/MissionBanner.h"
#include "missions/MissionCountdown.h"
#include "missions/ObjectiveBriefing.h"
#include "missions/ObjectiveCounterFeed.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/player/PlayerRig.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/packages/StarEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/SceneSettings.h"
#include "scenes/gameplay/BaseMap.h"
#include "scenes/gameplay/FeedbackHud.h"
#include "scenes/gameplay/GameplayHud.h"
#include "scenes/gameplay/LevelSettings.h"
#include "scenes/gameplay/MissionObjects.h"
#include "scenes/gameplay/RatingPanel.h"
#include "scenes/gameplay/ShopHud.h"
#include "scenes/gameplay/TouchControls.h"

#include <string>

namespace {

// Runs a screen operation from a control, if the screen is still there.
template <typename Screen>
void Bind(fo::GameObject* control, fo::Ref<Screen> ui, void (Screen::*op)()) {
    // A null control and one without a Button take the same path: an error is logged and building
    // goes on with that control left unbound.
    fo::Button* button = control ? control->GetComponent<fo::Button>() : nullptr;
    if (!button) {
        fo::Log::Errorf("gameplay scene: no button to bind at {}", control ? control->Path() : "?");
        return;
    }
    button->onClick.AddListener([ui, op] {
        if (Screen* target = ui.Get()) {
            (target->*op)();
        }
    });
}

// A null parent gives null, so a failed lookup can go straight into Bind, which reports it.
fo::GameObject* Child(fo::GameObject* parent, const char* path) {
    return parent ? parent->FindChild(path) : nullptr;
}

// roots and spawns are indexed by level - 1, so Level 1 is at 0; soldiers is one flat list across
// the levels.
struct LevelRoots {
    fo::GameObject* container = nullptr;
    std::vector<fo::Ref<fo::GameObject>> roots;
    std::vector<fo::Ref<fo::GameObject>> spawns;
    std::vector<fo::kit::Soldier*> soldiers;
};

LevelRoots BuildLevels(fo::Engine& e, const GameContent& content) {
    LevelRoots out;
    out.container = e.CreateObject("Levels");
    // Spawn points hang outside the Levels container, so switching that off leaves them active.
    fo::GameObject* spawnRoot = e.CreateObject("SpawnPoints");
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::string n = std::to_string(level);
        fo::GameObject* root = e.CreateObject("Level " + n, out.container);
        // Switched off before enemies are added, so the soldiers are built under an inactive root.
        // Showing a level takes both its own root and the container.
        root->SetActive(false);
        out.roots.emplace_back(root);
        fo::GameObject* spawn = e.CreateObject("Spawn " + n, spawnRoot);
        out.spawns.emplace_back(spawn);
        // The root and spawn are added even when a level has no content; otherwise later levels
        // would slip to wrong indexes. With level 2 missing, level 3 still sits at index 2.
        if (const LevelContent* data = content.Level(level)) {
            spawn->transform().SetPosition(data->spawn.position);
            spawn->transform().SetEulerAngles(data->spawn.eulerAngles);
            auto soldiers = BuildLevelEnemies(e, *data, *root);
            out.soldiers.insert(out.soldiers.end(), soldiers.begin(), soldiers.end());
        }
    }
    // The level's content stays hidden until the briefing leads to play.
    out.container->SetActive(false);
    return out;
}

// The stats source goes into the options before the rig is built, since BuildPlayerRig takes them
// as input. The HUD's controls are attached afterwards, to the components the rig returns and to
// the InputControl added to its root.
fo::kit::PlayerRig BuildPlayer(fo::Engine& e, const GameplayHud& hud) {
    fo::kit::PlayerRigOptions options;
    options.weaponStats = e.services().Get<fo::kit::WeaponStatsSource>();
    fo::kit::PlayerRig rig = fo::kit::BuildPlayerRig(e, options);
    rig.player->crosshair = hud.crosshair;
    rig.player->fadeImage = hud.fade;
    rig.inventory->gunFireButton = hud.gunFireButton;
    rig.inventory->remoteFireButton = hud.remoteFireButton;
    auto* input = rig.root->AddComponent<InputControl>();
    input->automaticToggle = hud.autoFireToggle;
    input->shootButton = hud.shootButton;
    return rig;
}

// Spreads the HUD's three-slot arrays over numbered fields: slot 0 goes to field 1 and slot 2 to
// field 3. Briefing and results have separate labels and ticks but share this one component.
void SetUpBriefing(ObjectiveBriefing& typer, const GameContent& content, const GameplayHud& hud,
                   fo::Engine& e) {
    typer.objectiveLines1 = content.ObjectiveLines(1);
    typer.objectiveLines2 = content.ObjectiveLines(2);
    typer.objectiveLines3 = content.ObjectiveLines(3);
    typer.objectivesPerLevel = content.ObjectivesPerLevel();
    typer.briefingLabel1 = hud.briefingLines[0];
    typer.briefingLabel2 = hud.briefingLines[1];
    typer.briefingLabel3 = hud.briefingLines[2];
    typer.viewTick1 = hud.briefingTicks[0];
    typer.viewTick2 = hud.briefingTicks[1];
    typer.viewTick3 = hud.briefingTicks[2];
    typer.resultLabel1 = hud.resultLines[0];
    typer.resultLabel2 = hud.resultLines[1];
    typer.resultLabel3 = hud.resultLines[2];
    typer.resultTick1 = hud.resultTicks[0];
    typer.resultTick2 = hud.resultTicks[1];
    typer.resultTick3 = hud.resultTicks[2];
    typer.okButton = hud.okButton;
    typer.characterWait = content.progression.timings.briefingCharacter;
    typer.linePause = content.progression.timings.briefingLinePause;
    typer.typingSource = typer.gameObject().AddComponent<fo::AudioSource>();
    typer.typingSource->SetPlayOnAwake(false);
    if (auto* clips = e.services().Get<fo::ClipLibrary>()) {
        typer.typingClip = clips->Get("TypeWriter");
    }
}

void SetUpController(LevelController& ui, const GameplayHud& hud, const LevelRoots& levels,
                     const GameContent& content) {
    ui.menuLoadingPanel = hud.loadingMenu;
    ui.replayLoadingPanel = hud.loadingReplay;
    ui.pausePanel = hud.pausePanel;
    ui.gamePlayPanel = hud.gamePlayPanel;
    ui.levelFailedPanel = hud.levelFailedPanel;
    ui.briefingPanel = hud.briefingPanel;
    ui.levelContainer = levels.container;
    ui.fireModePanel = hud.fireModePanel;
    ui.menuInterstitialDelay = content.progression.timings.menuInterstitialDelay;
}

void SetUpLevelEnd(LevelEndSequence& end, const GameplayHud& hud, const GameContent& content) {
    // Addresses into content, not copies: the catalog and progression must stay in place while the
    // sequence lives.
    end.rewardCatalog = &content.rewardCatalog;
    end.progression = &content.progression;
    end.levelCash = content.levelCash;
    end.levelCompletePanel = hud.levelCompletePanel;
    end.gamePlayPanel = hud.gamePlayPanel;
    end.missionResults = hud.missionResults;
    end.claimBackground = hud.claimBg;
    end.cashEarn = hud.cashEarn;
    end.totalCoin = hud.totalCoin;
    end.claimButton = hud.claimButton;
    end.starScreen = hud.starScreen;
    // The order is kept: BindControls treats slot 0 as next level, 1 as replay and 2 as home.
    for (fo::GameObject* button : hud.levelCompleteButtons) {
        end.levelCompleteButtons.emplace_back(button);
    }
    end.starEffect = hud.stars;
    end.vfxCamera = hud.vfxCamera;
    end.canvas = hud.canvas;
    end.rewardPanel = hud.rewardPanel;
    end.rewardImage = hud.rewardImage;
    end.rewardText = hud.rewardText;
    end.rewardButton = hud.rewardButton;
    end.ratingPanel = hud.ratingPanel;
    end.congratsPanel = hud.congratsPanel;
    end.replayLoadingPanel = hud.loadingReplay;
}

// Child lookups may fail and only log, but pauseButton, objectivesButton and closeObjectivesButton
// are dereferenced directly, so the HUD must have made them. Call it once per built scene: a
// second call would add the listeners again and make one click act twice.
void BindControls(const GameplayHud& hud, fo::Ref<LevelController> ui,
                  fo::Ref<LevelEndSequence> end, fo::Ref<ObjectiveBriefing> briefing) {
    Bind(hud.okButton, ui, &LevelController::OnBriefingConfirmed);
    Bind(Child(hud.fireModePanel, "AutomaticButton"), ui, &LevelController::AutomaticFire);
    Bind(Child(hud.fireModePanel, "ManualButton"), ui, &LevelController::ManualFire);
    Bind(Child(hud.fireModePanel, "CloseButton"), ui, &LevelController::CloseFireModeChoice);
    Bind(&hud.pauseButton->gameObject(), ui, &LevelController::OnPause);
    Bind(Child(hud.pausePanel, "ResumeButton"), ui, &LevelController::OnResume);
    for (fo::GameObject* panel : {hud.pausePanel, hud.levelFailedPanel}) {
        Bind(Child(panel, "ReplayButton"), ui, &LevelController::OnReplay);
        Bind(Child(panel, "HomeButton"), ui, &LevelController::OnHome);
    }
    Bind(hud.levelCompleteButtons[0], end, &LevelEndSequence::OnNextLevel);
    Bind(hud.levelCompleteButtons[1], ui, &LevelController::OnReplay);
    Bind(hud.levelCompleteButtons[2], ui, &LevelController::OnHome);
    Bind(hud.claimButton, end, &LevelEndSequence::OnClaim);
    Bind(Child(hud.congratsPanel, "ContinueButton"), end,
         &LevelEndSequence::OnCongratulationsContinue);
    Bind(Child(hud.congratsPanel, "HomeButton"), ui, &LevelController::OnHome);

    // The objectives view shares the briefing panel; its back control exists only then, and
    // opening it ticks what the player has achieved so far.
    Bind(&hud.objectivesButton->gameObject(), briefing, &ObjectiveBriefing::TickAchievedObjectives);
    fo::GameObject* back = hud.closeObjectivesButton;
    // A second listener on the objectives button, beside the one Bind just added. The back control
    // changes only when the controller is still there, so it cannot appear with nothing left to
    // close the view.
    hud.objectivesButton->onClick.AddListener([ui, back] {
        if (LevelController* target = ui.Get()) {
            target->ShowObjectives();
            back->SetActive(true);
        }
    });
    back->GetComponent<fo::Button>()->onClick.AddListener([ui, back] {
        if (LevelController* target = ui.Get()) {
            back->SetActive(false);
            target->HideObjectives();
        }
    });
}

}  // namespace

// Order matters: KitEvents and EnemyRegistry exist before the player and the soldiers, the HUD
// before whatever shows on it, and the levels before the counter that is bound to their soldiers.
// hud, rig and levels are locals used for wiring; later play relies on what the components were
// given.
void BuildGameplayScene(fo::Engine& e, const GameContent& content) {
    BuildBaseMap(e);
    e.CreateObject("KitEvents")->AddComponent<fo::kit::KitEvents>();
    e.CreateObject("EnemyRegistry")->AddComponent<fo::kit::EnemyRegistry>();
    GameplayHud hud = BuildGameplayHud(e, MenuContentOf(e, "gameplay scene"));
    BuildLevelSettings(e, hud);
    fo::kit::PlayerRig rig = BuildPlayer(e, hud);
    LevelRoots levels = BuildLevels(e, content);

    // The level-run components share one run context, made here and handed to each. They
    // are created in the order their creation steps rely on: the wallet before its display,
    // the counter before the layout.
    auto levelRun = std::make_shared<LevelRun>();
    fo::GameObject* run = e.CreateObject("LevelRun");
    auto* wallet = run->AddComponent<Wallet>();
    // The context is filled as components appear, so one made early cannot count on later entries
    // while it is being created: KillCounter is made when the wallet is set but the banner and
    // countdown are not yet.
    levelRun->wallet = wallet;
    auto* coins = run->AddComponent<WalletDisplay>();
    coins->wallet = wallet;
    coins->coinsLabel = hud.coins;
    // Wallet and display point at each other, so this link waits until both exist.
    wallet->display = coins;
    auto* counter = run->AddComponent<KillCounter>(levelRun);
    levelRun->killCounter = counter;
    counter->counterLabel = hud.enemyCounter;
    // One slot per level, sized before the counter is passed to BuildMissionObjects.
    counter->taskObjects.resize(kLevelCount);
    counter->killBounty = content.progression.killBounty;
    // The soldiers of all levels are bound here in one pass, hidden ones included, to the single
    // counter.
    for (fo::kit::Soldier* soldier : levels.soldiers) {
        BindSoldierDeath(*soldier, *counter);
    }
    BuildMissionObjects(e, content, levels.roots, *counter, levelRun);
    auto* banner = run->AddComponent<MissionBanner>(levelRun);
    levelRun->banner = banner;
    banner->panel = hud.missionBanner;
    banner->messageText = hud.missionText;
    banner->taskSeconds = content.progression.timings.taskCountdown;
    banner->content = &content;
    auto* countdown = run->AddComponent<MissionCountdown>(levelRun);
    levelRun->countdown = countdown;
    countdown->timerLabel = hud.countdownText;
    countdown->timerPanel = hud.countdownPanel;
    auto* clock = run->AddComponent<ElapsedClock>();
    clock->referenceTimes = &content.referenceTimes;
    clock->timeText = hud.elapsedTime;
    // spawnPoints and contentRoots come from the same loop in BuildLevels, so one index picks the
    // matching pair for a level.
    auto* layout = run->AddComponent<LevelLayout>(levelRun, &content);
    layout->playerRig = rig.root;
    layout->spawnPoints = levels.spawns;
    layout->contentRoots = levels.roots;
    layout->levelLabel = hud.levelNumber;
    // Sits on its own child object, which also receives the typing AudioSource from SetUpBriefing.
    fo::GameObject* briefingObject = e.CreateObject("Briefing", run);
    auto* briefing = briefingObject->AddComponent<ObjectiveBriefing>(levelRun);
    SetUpBriefing(*briefing, content, hud, e);
    run->AddComponent<ObjectiveCounterFeed>(levelRun);
    run->AddComponent<KitEventBindings>(levelRun);

    fo::GameObject* controller = e.CreateObject("GamePlay_UI");
    // Made before the controller, which takes a pointer to it; both share the briefing and the
    // clock.
    auto* end = controller->AddComponent<LevelEndSequence>(levelRun);
    end->briefing = briefing;
    end->clock = clock;
    SetUpLevelEnd(*end, hud, content);
    auto* ui = controller->AddComponent<LevelController>(levelRun);
    ui->briefing = briefing;
    ui->clock = clock;
    ui->levelEnd = end;
    SetUpController(*ui, hud, levels, content);
    BindControls(hud, ui, end, briefing);
    BuildLevelRatingPanel(e, hud, *end);
    // The detonator's on-screen relay: the kit's detonator reads it, the touch buttons feed it.
    auto* relay = e.CreateObject("WeaponRelay")->AddComponent<RemoteWeaponButtons>();
    BuildTouchControls(e, hud, TouchControlTargets{rig.player, wallet, relay});
    BuildShopHud(e, hud, *wallet);
    BuildFeedbackHud(e, hud, rig.player, content);
}

void RegisterGameplayScene(fo::Engine& engine) {
    // Only the builder is stored here. The content is looked up when it runs, so it may be
    // provided after registration but must be there before the scene is built.
    engine.scenes().Add(kGameplaySceneIndex, kGameplaySceneName, [](fo::Engine& e) {
        const GameContent* content = e.services().Get<GameContent>();
        if (!content) {
            fo::Log::Error("gameplay scene: no game content is loaded; the scene stays empty");
            return;
        }
        // Every sound of play is made now, behind the loading panel, so a gunshot's or a
        // blast's first use never costs a frame of play its synthesis (a no-op after the
        // first level of a run).
        if (const auto* clips = e.services().Get<fo::ClipLibrary>()) {
            clips->MakeAll();
        }
        BuildGameplayScene(e, *content);
        // Runs last, because layouts can only be applied to objects that already exist.
        ApplyScreenLayouts(e);
    });
}
