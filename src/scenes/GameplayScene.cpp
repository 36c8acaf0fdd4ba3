#include "scenes/GameplayScene.h"

#include "controls/InputControl.h"
#include "controls/RemoteWeaponButtons.h"
#include "core/GameContent.h"
#include "core/Wallet.h"
#include "core/WalletDisplay.h"
#include "flow/ElapsedClock.h"
#include "flow/KitEventBindings.h"
#include "flow/LevelController.h"
#include "missions/KillCounter.h"
#include "missions/LevelLayout.h"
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
#include "scenes/gameplay/BaseMap.h"
#include "scenes/gameplay/GameplayHud.h"
#include "scenes/gameplay/TouchControls.h"

#include <string>

namespace {

constexpr int kLevelCount = 17;

// Runs a LevelController operation from a control, if the controller is still there.
void Bind(fo::GameObject* control, fo::Ref<LevelController> ui, void (LevelController::*op)()) {
    fo::Button* button = control ? control->GetComponent<fo::Button>() : nullptr;
    if (!button) {
        fo::Log::Errorf("gameplay scene: no button to bind at {}", control ? control->Path() : "?");
        return;
    }
    button->onClick.AddListener([ui, op] {
        if (LevelController* target = ui.Get()) {
            (target->*op)();
        }
    });
}

fo::GameObject* Child(fo::GameObject* parent, const char* path) {
    return parent ? parent->FindChild(path) : nullptr;
}

struct LevelRoots {
    fo::GameObject* container = nullptr;
    std::vector<fo::Ref<fo::GameObject>> roots;
    std::vector<fo::Ref<fo::GameObject>> spawns;
    std::vector<fo::kit::Soldier*> soldiers;
};

LevelRoots BuildLevels(fo::Engine& e, const GameContent& content) {
    LevelRoots out;
    out.container = e.CreateObject("Levels");
    fo::GameObject* spawnRoot = e.CreateObject("SpawnPoints");
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::string n = std::to_string(level);
        fo::GameObject* root = e.CreateObject("Level " + n, out.container);
        root->SetActive(false);
        out.roots.emplace_back(root);
        fo::GameObject* spawn = e.CreateObject("Spawn " + n, spawnRoot);
        out.spawns.emplace_back(spawn);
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

fo::kit::PlayerRig BuildPlayer(fo::Engine& e, const GameplayHud& hud) {
    fo::kit::PlayerRig rig = fo::kit::BuildPlayerRig(e, {});
    rig.player->crosshair = hud.crosshair;
    rig.player->fadeImage = hud.fade;
    rig.inventory->gunFireButton = hud.gunFireButton;
    rig.inventory->remoteFireButton = hud.remoteFireButton;
    auto* input = rig.root->AddComponent<InputControl>();
    input->_atuomaticBtn = hud.autoFireToggle;
    input->Shootbtn = hud.shootButton;
    e.CreateObject("WeaponRelay")->AddComponent<RemoteWeaponButtons>();
    return rig;
}

void SetUpBriefing(ObjectiveBriefing& typer, const GameContent& content, const GameplayHud& hud,
                   fo::Engine& e) {
    typer.LevelObjectiveTxts_01 = content.ObjectiveLines(1);
    typer.LevelObjectiveTxts_02 = content.ObjectiveLines(2);
    typer.LevelObjectiveTxts_03 = content.ObjectiveLines(3);
    typer.levelsInfo = content.LevelsInfo();
    typer._TextLabel_01 = hud.briefingLines[0];
    typer._TextLabel_02 = hud.briefingLines[1];
    typer._TextLabel_03 = hud.briefingLines[2];
    typer.Objectivetoggle_01 = hud.briefingTicks[0];
    typer.Objectivetoggle_02 = hud.briefingTicks[1];
    typer.Objectivetoggle_03 = hud.briefingTicks[2];
    typer._LevelUp_Tex_01 = hud.resultLines[0];
    typer._LevelUp_Tex_02 = hud.resultLines[1];
    typer._LevelUp_Tex_03 = hud.resultLines[2];
    typer.toggle_01 = hud.resultTicks[0];
    typer.toggle_02 = hud.resultTicks[1];
    typer.toggle_03 = hud.resultTicks[2];
    typer.OkButon = hud.okButton;
    typer.Typingaudiosource = typer.gameObject().AddComponent<fo::AudioSource>();
    typer.Typingaudiosource->SetPlayOnAwake(false);
    if (auto* clips = e.services().Get<fo::ClipLibrary>()) {
        typer.Typingclip = clips->Get("TypeWriter");
    }
}

void SetUpController(LevelController& ui, const GameplayHud& hud, const LevelRoots& levels,
                     const GameContent& content) {
    ui.LoadingPanelBack = hud.loadingMenu;
    ui.LoadingPanelCurrent = hud.loadingReplay;
    ui.PausePanel = hud.pausePanel;
    ui.GamePlayPanel = hud.gamePlayPanel;
    ui.levelFailedPanel = hud.levelFailedPanel;
    ui.LevelObjectPanel = hud.briefingPanel;
    ui.LevelContainer = levels.container;
    ui.mvfxController = hud.stars;
    ui.ControlSelect = hud.fireModePanel;
    ui.vfxCamera = hud.vfxCamera;
    ui.mainCanvas = hud.canvas;
    ui.nextPlayerUnlocImage = hud.rewardImage;
    ui.NexPlayerUnlockPanel = hud.rewardPanel;
    ui.playerData = &content.statics;
    ui.PlayerUnlockBtn = hud.rewardButton;
    ui.levelMissionText = hud.missionResults;
    for (fo::GameObject* button : hud.levelCompleteButtons) {
        ui.LevelUpButtons.emplace_back(button);
    }
    ui.levelUpPanel = hud.levelCompletePanel;
    ui.levelCash = content.levelCash;
    ui.cashEarn = hud.cashEarn;
    ui.totalCoin = hud.totalCoin;
    ui._ClaimBg = hud.claimBg;
    ui.claimButton = hud.claimButton;
    ui.StarButtonsPanel = hud.starScreen;
    ui.RateUspanel = hud.ratingPanel;
    ui.CongratesPanel = hud.congratsPanel;
}

void BindControls(const GameplayHud& hud, fo::Ref<LevelController> ui) {
    Bind(hud.okButton, ui, &LevelController::ShowControls_Pnl);
    Bind(Child(hud.fireModePanel, "AutomaticButton"), ui, &LevelController::AutomaticFire);
    Bind(Child(hud.fireModePanel, "ManualButton"), ui, &LevelController::ManualFire);
    Bind(Child(hud.fireModePanel, "CloseButton"), ui, &LevelController::HideControls_Pnl);
    Bind(&hud.pauseButton->gameObject(), ui, &LevelController::PauseBtnClick);
    Bind(Child(hud.pausePanel, "ResumeButton"), ui, &LevelController::ResumeBtnClick);
    for (fo::GameObject* panel : {hud.pausePanel, hud.levelFailedPanel}) {
        Bind(Child(panel, "ReplayButton"), ui, &LevelController::ReplayBtnClick);
        Bind(Child(panel, "HomeButton"), ui, &LevelController::HomeBtClick);
    }
    Bind(hud.levelCompleteButtons[0], ui, &LevelController::NextLevelButton);
    Bind(hud.levelCompleteButtons[1], ui, &LevelController::ReplayBtnClick);
    Bind(hud.levelCompleteButtons[2], ui, &LevelController::HomeBtClick);
    Bind(hud.claimButton, ui, &LevelController::showlevelCompleteButtons);
    Bind(Child(hud.ratingPanel, "RateButton"), ui, &LevelController::RatingPanelDone);
    Bind(Child(hud.ratingPanel, "LaterButton"), ui, &LevelController::RatingPanelDone);
    Bind(Child(hud.congratsPanel, "ContinueButton"), ui, &LevelController::CongratesContinue);
    Bind(Child(hud.congratsPanel, "HomeButton"), ui, &LevelController::HomeBtClick);

    // The objectives view shares the briefing panel; its back control exists only then.
    fo::GameObject* back = hud.closeObjectivesButton;
    hud.objectivesButton->onClick.AddListener([ui, back] {
        if (LevelController* target = ui.Get()) {
            target->ShowObjective();
            back->SetActive(true);
        }
    });
    back->GetComponent<fo::Button>()->onClick.AddListener([ui, back] {
        if (LevelController* target = ui.Get()) {
            back->SetActive(false);
            target->HideObjective();
        }
    });
}

}  // namespace

void BuildGameplayScene(fo::Engine& e, const GameContent& content) {
    BuildBaseMap(e);
    e.CreateObject("KitEvents")->AddComponent<fo::kit::KitEvents>();
    e.CreateObject("EnemyRegistry")->AddComponent<fo::kit::EnemyRegistry>();
    GameplayHud hud = BuildGameplayHud(e);
    fo::kit::PlayerRig rig = BuildPlayer(e, hud);
    LevelRoots levels = BuildLevels(e, content);

    // The level-run components, in the order their creation steps rely on: the wallet before
    // its display, the counter before the layout.
    fo::GameObject* run = e.CreateObject("LevelRun");
    run->AddComponent<Wallet>();
    auto* coins = run->AddComponent<WalletDisplay>();
    coins->_CoinsCount = hud.coins;
    auto* counter = run->AddComponent<KillCounter>();
    counter->TotalEnemiesText = hud.enemyCounter;
    counter->Tasks.resize(kLevelCount);
    counter->levelUpHook = [] {
        if (LevelController* ui = LevelController::share.Get()) {
            ui->LevelUpMethod();
        } else {
            fo::Log::Error("KillCounter: LevelController.share is empty; the level cannot end");
        }
    };
    for (fo::kit::Soldier* soldier : levels.soldiers) {
        BindSoldierDeath(*soldier, *counter);
    }
    auto* banner = run->AddComponent<MissionBanner>();
    banner->notificationPanel = hud.missionBanner;
    banner->_notificationText = hud.missionText;
    auto* countdown = run->AddComponent<MissionCountdown>();
    countdown->_TimerLabel = hud.countdownText;
    countdown->TimerPanel = hud.countdownPanel;
    auto* clock = run->AddComponent<ElapsedClock>();
    clock->mgameEmpire = &content.levelsTime;
    clock->timeText = hud.elapsedTime;
    auto* layout = run->AddComponent<LevelLayout>();
    layout->Player = rig.root;
    layout->PlayerPositions = levels.spawns;
    layout->LevelScontent = levels.roots;
    fo::GameObject* briefing = e.CreateObject("Briefing", run);
    SetUpBriefing(*briefing->AddComponent<ObjectiveBriefing>(), content, hud, e);
    run->AddComponent<ObjectiveCounterFeed>();
    run->AddComponent<KitEventBindings>();

    fo::GameObject* controller = e.CreateObject("GamePlay_UI");
    auto* ui = controller->AddComponent<LevelController>();
    SetUpController(*ui, hud, levels, content);
    BindControls(hud, ui);
    BuildTouchControls(e, hud, rig);
}

void RegisterGameplayScene(fo::Engine& engine) {
    engine.scenes().Add(kGameplaySceneIndex, kGameplaySceneName, [](fo::Engine& e) {
        const GameContent* content = e.services().Get<GameContent>();
        if (!content) {
            fo::Log::Error("gameplay scene: no game content is loaded; the scene stays empty");
            return;
        }
        BuildGameplayScene(e, *content);
    });
}
