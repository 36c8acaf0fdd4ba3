#pragma once
// The gameplay scene's screens: the in-play HUD, the briefing, the fire-mode choice, pause,
// level failed, level complete with its claim, stars and reward panels, rating and
// congratulations, and the two loading panels. Built under one canvas, "GamePlayCanvas";
// every object has a stable name for automation.

namespace fo {
class Button;
class Camera;
class Canvas;
class Engine;
class GameObject;
class Image;
class Text;
class Toggle;
namespace packages {
class StarEffect;
}
}  // namespace fo

struct MenuContent;

struct GameplayHud {
    fo::Canvas* canvas = nullptr;
    // in play
    fo::GameObject* gamePlayPanel = nullptr;
    // The fight feedback (health, radar, hit marks), above the mission banner's backdrop.
    fo::GameObject* feedbackLayer = nullptr;
    fo::Text* enemyCounter = nullptr;
    fo::Text* elapsedTime = nullptr;
    fo::Text* coins = nullptr;
    fo::Text* levelNumber = nullptr;
    fo::GameObject* countdownPanel = nullptr;
    fo::Text* countdownText = nullptr;
    fo::GameObject* missionBanner = nullptr;
    fo::Text* missionText = nullptr;
    fo::Button* pauseButton = nullptr;
    fo::Button* objectivesButton = nullptr;
    fo::Toggle* autoFireToggle = nullptr;
    fo::GameObject* shootButton = nullptr;
    fo::GameObject* gunFireButton = nullptr;
    fo::GameObject* remoteFireButton = nullptr;
    fo::GameObject* crosshair = nullptr;
    fo::Image* fade = nullptr;
    // briefing and objectives view
    fo::GameObject* briefingPanel = nullptr;
    fo::Text* briefingLines[3] = {};
    fo::Toggle* briefingTicks[3] = {};
    fo::GameObject* okButton = nullptr;
    fo::GameObject* closeObjectivesButton = nullptr;
    // fire mode
    fo::GameObject* fireModePanel = nullptr;
    // pause and failure
    fo::GameObject* pausePanel = nullptr;
    fo::GameObject* levelFailedPanel = nullptr;
    // level complete
    fo::GameObject* levelCompletePanel = nullptr;
    fo::GameObject* missionResults = nullptr;
    fo::Text* resultLines[3] = {};
    fo::Toggle* resultTicks[3] = {};
    fo::GameObject* claimBg = nullptr;
    fo::Text* cashEarn = nullptr;
    fo::Text* totalCoin = nullptr;
    fo::GameObject* claimButton = nullptr;
    fo::GameObject* starScreen = nullptr;
    fo::packages::StarEffect* stars = nullptr;
    fo::GameObject* levelCompleteButtons[3] = {};
    fo::GameObject* rewardPanel = nullptr;
    fo::Image* rewardImage = nullptr;
    fo::Text* rewardText = nullptr;  // what the reward gives
    fo::Button* rewardButton = nullptr;
    fo::GameObject* ratingPanel = nullptr;
    fo::GameObject* congratsPanel = nullptr;
    // scene changes
    fo::GameObject* loadingMenu = nullptr;
    fo::GameObject* loadingReplay = nullptr;
    fo::Camera* vfxCamera = nullptr;
};

// The loading panels take their rates and waits from `loaders`, as the menu's do.
GameplayHud BuildGameplayHud(fo::Engine& engine, const MenuContent& loaders);
