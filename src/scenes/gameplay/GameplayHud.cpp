/*
 * Builds the level screen's canvas in code and returns a struct of pointers to the parts that
 * other code drives. The in-play controls come first, then the briefing, the choice, pause and
 * failure panels, the end-of-level screens and the two loading panels; later siblings cover
 * earlier ones, so that order is also the stacking order. The builders share the GameplayHud they
 * fill in. They attach no listeners to the buttons: showing the hidden panels and handling presses
 * is left to whoever holds the struct.
 */
#include "scenes/gameplay/GameplayHud.h"

#include "flow/LoadingPanel.h"
#include "platform/engine/Engine.h"
#include "platform/packages/StarEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "scenes/LoadingScreen.h"

#include <string>

using fo::Anchor;

namespace {

// Build indices the loading panels load.
constexpr int kMenuScene = 1;
// Replay goes through a fresh load of the gameplay scene instead of resetting the level in place.
// Both indices have to match the ones the scenes are registered at.
constexpr int kGameplayScene = 2;

// The size ButtonAt gives its buttons, so the gaps follow from their positions: the two lower fire
// buttons are 380 apart and 360 wide, which leaves 20 between them.
const glm::vec2 kButton{360, 110};

fo::GameObject* Panel(fo::GameObject& parent, const char* name, bool active) {
    fo::GameObject* panel = &fo::CreatePanel(parent, name)->gameObject();
    panel->SetActive(active);
    return panel;
}

// A screen that opens over the level: the level neither shows through nor takes taps.
fo::GameObject* OverPanel(fo::GameObject& parent, const char* name) {
    // The backdrop goes in before any content, so what callers add afterwards is drawn over it.
    fo::GameObject* panel = Panel(parent, name, false);
    fo::CreateBackdrop(*panel);
    return panel;
}

// A coin beside a figure says what it counts.
void CoinBeside(fo::Text& figure) {
    // As a child of the figure the coin moves and hides with it. Its place is measured from the
    // text's left edge, which is why the figures that carry one are aligned left: a centred number
    // would stand away from its coin by a gap that changes with its digits.
    fo::CreateImage(figure.gameObject(), "Icon", "CoinsIcon", Anchor::Left, {-76, 0}, {64, 64})
        ->raycastTarget = false;
}

// A dark strip hanging from the top centre, hidden until its message shows.
fo::GameObject* Strip(fo::GameObject& parent, const char* name, glm::vec2 position,
                      glm::vec2 size) {
    fo::GameObject* strip = Panel(parent, name, false);
    fo::UiRect::Anchored(*strip, Anchor::Top, position, size);
    auto* look = strip->GetComponent<fo::Image>();
    look->color = fo::Color::Rgba8(16, 20, 28, 170);
    look->raycastTarget = false;  // a message over play takes no touches from the look pad
    return strip;
}

// The strip's message, light on it and filling it.
fo::Text* StripText(fo::GameObject& strip, const char* name) {
    fo::Text* text = fo::CreateText(strip, name, "", Anchor::Center, {0, 0}, {100, 100});
    fo::UiRect::Stretch(text->gameObject(), 8.0f);
    text->alignment = fo::TextAnchor::MiddleCenter;
    text->color = fo::Color::White();
    text->raycastTarget = false;
    return text;
}

// Returns the object instead of the Button, so callers can show or hide it directly; to attach a
// listener, fetch the Button from it.
fo::GameObject* ButtonAt(fo::GameObject& parent, const char* name, const char* label, Anchor anchor,
                         glm::vec2 position) {
    return &fo::CreateButton(parent, name, label, anchor, position, kButton)->gameObject();
}

// GamePlayPanel holds the controls and figures of play, so hiding that one object clears them all;
// the death fade hangs from the root instead and can still cover the view.
void BuildInPlay(fo::GameObject& root, GameplayHud& hud) {
    fo::GameObject& panel = *fo::CreateUiObject(root, "GamePlayPanel");
    hud.gamePlayPanel = &panel;
    hud.enemyCounter =
        fo::CreateText(panel, "EnemyCounter", "0 / 0", Anchor::TopLeft, {200, -60}, {320, 80});
    // The clock sits beside the coins, clear of a banner at the top centre.
    hud.elapsedTime =
        fo::CreateText(panel, "ElapsedTime", "00:00", Anchor::TopRight, {-120, -60}, {240, 80});
    hud.coins = fo::CreateText(panel, "Coins", "0", Anchor::TopRight, {-380, -60}, {180, 80});
    hud.coins->alignment = fo::TextAnchor::MiddleLeft;
    CoinBeside(*hud.coins);
    // Below the objectives button, clear of every control: a label takes no taps.
    fo::Text* caption =
        fo::CreateText(panel, "LevelCaption", "Level", Anchor::TopLeft, {200, -280}, {160, 70});
    hud.levelNumber =
        fo::CreateText(panel, "LevelNumber", "", Anchor::TopLeft, {360, -280}, {160, 70});
    caption->raycastTarget = false;
    hud.levelNumber->raycastTarget = false;
    // The play figures sit over the world: light, with the renderer's shadow, on sky or wall.
    for (fo::Text* figure :
         {hud.enemyCounter, hud.elapsedTime, hud.coins, caption, hud.levelNumber}) {
        figure->color = fo::Color::White();
    }
    // The countdown and the mission's messages show on compact strips at the top centre, over
    // play: the world stays in view around them.
    hud.countdownPanel = Strip(panel, "CountdownPanel", {0, -150}, {260, 90});
    hud.countdownText = StripText(*hud.countdownPanel, "CountdownText");
    hud.missionBanner = Strip(panel, "MissionBanner", {0, -280}, {860, 90});
    hud.missionText = StripText(*hud.missionBanner, "MissionText");
    // Over the strips, so the health bar and radar stay clear while they are up.
    hud.feedbackLayer = fo::CreateUiObject(panel, "Feedback");
    hud.pauseButton =
        fo::CreateButton(panel, "PauseButton", "II", Anchor::TopRight, {-80, -160}, {120, 120});
    hud.objectivesButton = fo::CreateButton(panel, "ObjectivesButton", "Objectives",
                                            Anchor::TopLeft, {200, -160}, {320, 100});
    hud.autoFireToggle = fo::CreateToggle(panel, "AutoFireToggle", "Auto fire", Anchor::BottomRight,
                                          {-260, 380}, {300, 90});
    hud.shootButton = ButtonAt(panel, "ShootButton", "Fire", Anchor::BottomRight, {-260, 220});
    hud.gunFireButton = ButtonAt(panel, "GunFireButton", "Shoot", Anchor::BottomRight, {-640, 220});
    hud.remoteFireButton =
        ButtonAt(panel, "RemoteFireButton", "Detonate", Anchor::BottomRight, {-640, 360});
    hud.crosshair = &fo::CreateImage(panel, "Crosshair", "Circle", Anchor::Center, {0, 0}, {40, 40})
                         ->gameObject();
    hud.crosshair->SetActive(false);
    hud.fade =
        fo::CreateImage(root, "DeathFade", "Background", Anchor::Center, {0, 0}, {1920, 1080});
    // Starts fully transparent, so it is in place but unseen until its alpha is raised. An
    // invisible image can still catch touches, so its raycast is turned off below; otherwise the
    // controls under it would go dead.
    hud.fade->color = fo::Color{0, 0, 0, 0};
    hud.fade->raycastTarget = false;
    fo::UiRect::Of(hud.fade->gameObject()).fillsScreen = true;
}

void BuildBriefing(fo::GameObject& root, GameplayHud& hud) {
    hud.briefingPanel = OverPanel(root, "BriefingPanel");
    fo::CreateText(*hud.briefingPanel, "Title", "Mission objectives", Anchor::Top, {0, -120},
                   {1000, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Rows step down by 120 from 160: 160, 40 and -80. Names count from 1 while the arrays
        // count from 0, so Line1 and Tick1 are index 0.
        const float y = 160.0f - 120.0f * static_cast<float>(i);
        hud.briefingLines[i] =
            fo::CreateText(*hud.briefingPanel, "Line" + n, "", Anchor::Center, {60, y}, {1200, 90});
        hud.briefingTicks[i] = fo::CreateToggle(*hud.briefingPanel, "Tick" + n, "", Anchor::Center,
                                                {-640, y}, {80, 80});
        // The ticks report a state; the player must not be able to set them.
        hud.briefingTicks[i]->SetInteractable(false);
    }
    hud.okButton = ButtonAt(*hud.briefingPanel, "OkButton", "OK", Anchor::Bottom, {0, 160});
    // Both ways out of the briefing start hidden, so opening the panel alone gives no button:
    // whoever opens it must also switch on the one that fits.
    hud.okButton->SetActive(false);
    hud.closeObjectivesButton =
        ButtonAt(*hud.briefingPanel, "CloseButton", "Back", Anchor::Bottom, {420, 160});
    hud.closeObjectivesButton->SetActive(false);
}

// Just the panels go into the struct, so their buttons have to be reached by name beneath the
// right panel. ReplayButton, HomeButton and CloseButton each occur under more than one panel, so a
// search from the canvas root could find the wrong one.
void BuildChoicesAndPause(fo::GameObject& root, GameplayHud& hud) {
    hud.fireModePanel = OverPanel(root, "FireModePanel");
    ButtonAt(*hud.fireModePanel, "AutomaticButton", "Automatic fire", Anchor::Center, {-240, 0});
    ButtonAt(*hud.fireModePanel, "ManualButton", "Manual fire", Anchor::Center, {240, 0});
    ButtonAt(*hud.fireModePanel, "CloseButton", "X", Anchor::TopRight, {-120, -120});

    hud.pausePanel = OverPanel(root, "PausePanel");
    fo::CreateText(*hud.pausePanel, "Title", "Paused", Anchor::Top, {0, -160}, {800, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    ButtonAt(*hud.pausePanel, "ResumeButton", "Resume", Anchor::Center, {0, 140});
    ButtonAt(*hud.pausePanel, "ReplayButton", "Replay", Anchor::Center, {0, 0});
    ButtonAt(*hud.pausePanel, "HomeButton", "Menu", Anchor::Center, {0, -140});

    hud.levelFailedPanel = OverPanel(root, "LevelFailedPanel");
    fo::CreateText(*hud.levelFailedPanel, "Title", "Mission failed", Anchor::Top, {0, -160},
                   {800, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    ButtonAt(*hud.levelFailedPanel, "ReplayButton", "Replay", Anchor::Center, {0, 70});
    ButtonAt(*hud.levelFailedPanel, "HomeButton", "Menu", Anchor::Center, {0, -70});
}

// The end screen is one panel whose stages, the results, the claim and the stars, are sub-panels
// that start hidden, as do its buttons. Showing the panel by itself therefore gives the title
// alone, and the stages can be switched on one at a time. The reward, rating and congratulations
// screens are separate panels on the root.
void BuildLevelComplete(fo::Engine& engine, fo::GameObject& root, GameplayHud& hud) {
    hud.levelCompletePanel = OverPanel(root, "LevelCompletePanel");
    fo::GameObject& panel = *hud.levelCompletePanel;
    fo::Text* title =
        fo::CreateText(panel, "Title", "Mission complete", Anchor::Top, {0, -100}, {900, 100});
    title->alignment = fo::TextAnchor::MiddleCenter;
    title->color = fo::Color::Rgba8(255, 226, 150);  // the star screen's camera dims dark text
    hud.missionResults = Panel(panel, "MissionResults", false);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // The same row positions as in the briefing, so an objective's result stands where its
        // line stood.
        const float y = 160.0f - 120.0f * static_cast<float>(i);
        hud.resultLines[i] = fo::CreateText(*hud.missionResults, "Result" + n, "", Anchor::Center,
                                            {60, y}, {1200, 90});
        hud.resultTicks[i] = fo::CreateToggle(*hud.missionResults, "Tick" + n, "", Anchor::Center,
                                              {-640, y}, {80, 80});
        hud.resultTicks[i]->SetInteractable(false);
    }
    hud.claimBg = Panel(panel, "ClaimBg", false);
    fo::CreateText(*hud.claimBg, "CashLabel", "Level reward", Anchor::Center, {-300, 120},
                   {500, 90})
        ->alignment = fo::TextAnchor::MiddleLeft;
    hud.cashEarn =
        fo::CreateText(*hud.claimBg, "CashEarn", "0", Anchor::Center, {300, 120}, {400, 90});
    fo::CreateText(*hud.claimBg, "TotalLabel", "Your coins", Anchor::Center, {-300, 0}, {500, 90})
        ->alignment = fo::TextAnchor::MiddleLeft;  // level with the sums beside them
    hud.totalCoin =
        fo::CreateText(*hud.claimBg, "TotalCoin", "0", Anchor::Center, {300, 0}, {400, 90});
    // Each sum with its coin, as on every screen that shows coins.
    for (fo::Text* sum : {hud.cashEarn, hud.totalCoin}) {
        sum->alignment = fo::TextAnchor::MiddleLeft;
        CoinBeside(*sum);
    }
    hud.claimButton = ButtonAt(*hud.claimBg, "ClaimButton", "Claim", Anchor::Bottom, {0, 200});
    // Hidden on its own as well as through ClaimBg, so both have to be active before the player
    // can press it.
    hud.claimButton->SetActive(false);
    hud.starScreen = Panel(panel, "StarScreen", false);
    hud.stars = fo::packages::CreateStarEffect(*hud.starScreen, "StarEffect");
    // Index 0 is the next level, 1 replay and 2 home, and the position is taken from the index
    // too, giving -420, 0 and 420. The two arrays and levelCompleteButtons must keep one order.
    const char* names[3] = {"NextLevelButton", "ReplayButton", "HomeButton"};
    const char* labels[3] = {"Next level", "Replay", "Menu"};
    for (int i = 0; i < 3; ++i) {
        // Children of the panel and not of StarScreen, and made after it, so they lie over the
        // stars and can be shown or hidden apart from them.
        hud.levelCompleteButtons[i] = ButtonAt(panel, names[i], labels[i], Anchor::Bottom,
                                               {-420.0f + 420.0f * static_cast<float>(i), 120});
        hud.levelCompleteButtons[i]->SetActive(false);
    }

    hud.rewardPanel = OverPanel(root, "RewardPanel");
    fo::CreateText(*hud.rewardPanel, "Title", "Reward", Anchor::Top, {0, -120}, {800, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    hud.rewardImage = fo::CreateImage(*hud.rewardPanel, "RewardImage", "UISprite", Anchor::Center,
                                      {0, 60}, {400, 300});
    hud.rewardText =
        fo::CreateText(*hud.rewardPanel, "RewardText", "", Anchor::Center, {0, -150}, {1000, 90});
    hud.rewardText->alignment = fo::TextAnchor::MiddleCenter;
    hud.rewardButton = fo::CreateButton(*hud.rewardPanel, "ClaimRewardButton", "Take it",
                                        Anchor::Bottom, {0, 160}, kButton);

    hud.ratingPanel = OverPanel(root, "RatingPanel");
    fo::CreateText(*hud.ratingPanel, "Title", "Enjoying Field Ops?", Anchor::Top, {0, -160},
                   {900, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    ButtonAt(*hud.ratingPanel, "RateButton", "Rate us", Anchor::Center, {-240, 0});
    ButtonAt(*hud.ratingPanel, "LaterButton", "Later", Anchor::Center, {240, 0});

    hud.congratsPanel = OverPanel(root, "CongratsPanel");
    fo::CreateText(*hud.congratsPanel, "Title", "Congratulations!", Anchor::Top, {0, -160},
                   {900, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    ButtonAt(*hud.congratsPanel, "ContinueButton", "Continue", Anchor::Center, {-240, 0});
    ButtonAt(*hud.congratsPanel, "HomeButton", "Menu", Anchor::Center, {240, 0});

    // Made without a parent, so it is no part of the canvas and hiding the HUD does not switch it
    // off. Its object stays inactive until something turns it on, so the camera does not render
    // during play before then.
    fo::GameObject* cameraObject = engine.CreateObject("VfxCamera");
    hud.vfxCamera = cameraObject->AddComponent<fo::Camera>();
    cameraObject->SetActive(false);
}

}  // namespace

// The struct is returned by value but holds pointers into the scene, so a copy is good only for as
// long as those objects exist.
GameplayHud BuildGameplayHud(fo::Engine& engine, const MenuContent& loaders) {
    GameplayHud hud;
    hud.canvas = fo::CreateCanvas(engine, "GamePlayCanvas");
    fo::GameObject& root = hud.canvas->gameObject();
    BuildInPlay(root, hud);
    BuildBriefing(root, hud);
    BuildChoicesAndPause(root, hud);
    BuildLevelComplete(engine, root, hud);
    // Made last so that they cover whichever panel is open when loading starts. The two differ in
    // name and target scene; options not named here keep their defaults.
    hud.loadingMenu =
        &BuildLoadingScreen(root, {.name = "LoadingMenuPanel", .sceneToLoad = kMenuScene}, loaders)
             ->gameObject();
    hud.loadingReplay =
        &BuildLoadingScreen(root, {.name = "LoadingReplayPanel", .sceneToLoad = kGameplayScene},
                            loaders)
             ->gameObject();
    return hud;
}
