#include "scenes/GameplayScene.h"

#include "controls/FPSWeaponInputController.h"
#include "controls/InputControl.h"
#include "core/Coins_Store.h"
#include "core/Data_Store.h"
#include "core/GameContent.h"
#include "flow/GamePlay_UI.h"
#include "flow/Game_Timer.h"
#include "flow/KitEventBindings.h"
#include "flow/LevelTimeController.h"
#include "missions/Enemy_Counting.h"
#include "missions/LevelSoldiers.h"
#include "missions/NotificationController_GamePlay.h"
#include "missions/ObjectiveCounterFeed.h"
#include "missions/PlayerPositions_Store.h"
#include "missions/TyeWriiter_Levels.h"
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

#include <string>

namespace {

constexpr int kLevelCount = 17;

// Runs a GamePlay_UI operation from a control, if the controller is still there.
void Bind(fo::GameObject* control, fo::Ref<GamePlay_UI> ui, void (GamePlay_UI::*op)()) {
    fo::Button* button = control ? control->GetComponent<fo::Button>() : nullptr;
    if (!button) {
        fo::Log::Errorf("gameplay scene: no button to bind at {}", control ? control->Path() : "?");
        return;
    }
    button->onClick.AddListener([ui, op] {
        if (GamePlay_UI* target = ui.Get()) {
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
    e.CreateObject("WeaponRelay")->AddComponent<FPSWeaponInputController>();
    return rig;
}

void SetUpBriefing(TyeWriiter_Levels& typer, const GameContent& content, const GameplayHud& hud,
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

void SetUpController(GamePlay_UI& ui, const GameplayHud& hud, const LevelRoots& levels,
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

void BindControls(const GameplayHud& hud, fo::Ref<GamePlay_UI> ui) {
    Bind(hud.okButton, ui, &GamePlay_UI::ShowControls_Pnl);
    Bind(Child(hud.fireModePanel, "AutomaticButton"), ui, &GamePlay_UI::AutomaticFire);
    Bind(Child(hud.fireModePanel, "ManualButton"), ui, &GamePlay_UI::ManualFire);
    Bind(Child(hud.fireModePanel, "CloseButton"), ui, &GamePlay_UI::HideControls_Pnl);
    Bind(&hud.pauseButton->gameObject(), ui, &GamePlay_UI::PauseBtnClick);
    Bind(Child(hud.pausePanel, "ResumeButton"), ui, &GamePlay_UI::ResumeBtnClick);
    for (fo::GameObject* panel : {hud.pausePanel, hud.levelFailedPanel}) {
        Bind(Child(panel, "ReplayButton"), ui, &GamePlay_UI::ReplayBtnClick);
        Bind(Child(panel, "HomeButton"), ui, &GamePlay_UI::HomeBtClick);
    }
    Bind(hud.levelCompleteButtons[0], ui, &GamePlay_UI::NextLevelButton);
    Bind(hud.levelCompleteButtons[1], ui, &GamePlay_UI::ReplayBtnClick);
    Bind(hud.levelCompleteButtons[2], ui, &GamePlay_UI::HomeBtClick);
    Bind(hud.claimButton, ui, &GamePlay_UI::showlevelCompleteButtons);
    Bind(Child(hud.ratingPanel, "RateButton"), ui, &GamePlay_UI::RatingPanelDone);
    Bind(Child(hud.ratingPanel, "LaterButton"), ui, &GamePlay_UI::RatingPanelDone);
    Bind(Child(hud.congratsPanel, "ContinueButton"), ui, &GamePlay_UI::CongratesContinue);
    Bind(Child(hud.congratsPanel, "HomeButton"), ui, &GamePlay_UI::HomeBtClick);

    // The objectives view shares the briefing panel; its back control exists only then.
    fo::GameObject* back = hud.closeObjectivesButton;
    hud.objectivesButton->onClick.AddListener([ui, back] {
        if (GamePlay_UI* target = ui.Get()) {
            target->ShowObjective();
            back->SetActive(true);
        }
    });
    back->GetComponent<fo::Button>()->onClick.AddListener([ui, back] {
        if (GamePlay_UI* target = ui.Get()) {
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
    run->AddComponent<Data_Store>();
    auto* coins = run->AddComponent<Coins_Store>();
    coins->_CoinsCount = hud.coins;
    auto* counter = run->AddComponent<Enemy_Counting>();
    counter->TotalEnemiesText = hud.enemyCounter;
    counter->Tasks.resize(kLevelCount);
    counter->levelUpHook = [] {
        if (GamePlay_UI* ui = GamePlay_UI::share.Get()) {
            ui->LevelUpMethod();
        } else {
            fo::Log::Error("Enemy_Counting: GamePlay_UI.share is empty; the level cannot end");
        }
    };
    for (fo::kit::Soldier* soldier : levels.soldiers) {
        BindSoldierDeath(*soldier, *counter);
    }
    auto* banner = run->AddComponent<NotificationController_GamePlay>();
    banner->notificationPanel = hud.missionBanner;
    banner->_notificationText = hud.missionText;
    auto* countdown = run->AddComponent<Game_Timer>();
    countdown->_TimerLabel = hud.countdownText;
    countdown->TimerPanel = hud.countdownPanel;
    auto* clock = run->AddComponent<LevelTimeController>();
    clock->mgameEmpire = &content.levelsTime;
    clock->timeText = hud.elapsedTime;
    auto* layout = run->AddComponent<PlayerPositions_Store>();
    layout->Player = rig.root;
    layout->PlayerPositions = levels.spawns;
    layout->LevelScontent = levels.roots;
    fo::GameObject* briefing = e.CreateObject("Briefing", run);
    SetUpBriefing(*briefing->AddComponent<TyeWriiter_Levels>(), content, hud, e);
    run->AddComponent<ObjectiveCounterFeed>();
    run->AddComponent<KitEventBindings>();

    fo::GameObject* controller = e.CreateObject("GamePlay_UI");
    auto* ui = controller->AddComponent<GamePlay_UI>();
    SetUpController(*ui, hud, levels, content);
    BindControls(hud, ui);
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
