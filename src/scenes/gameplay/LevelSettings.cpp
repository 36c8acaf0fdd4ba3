/*
 * Puts the settings applier, the back-key pause, the play hold and the back-key screen list on one
 * game object, the one BuildSettingsApplier returns. The HUD has to be built first, because its
 * panels and pause button are read here once. The same panels go into two lists: an unordered one
 * of screens that cover play, and an ordered one for the back key.
 */
#include "scenes/gameplay/LevelSettings.h"

#include "flow/BackKeyPause.h"
#include "flow/BackKeyScreens.h"
#include "flow/PlayHold.h"
#include "flow/SettingsApplier.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneSettings.h"
#include "scenes/gameplay/GameplayHud.h"

void BuildLevelSettings(fo::Engine& e, const GameplayHud& hud) {
    SettingsApplier* settings =
        BuildSettingsApplier(e, MenuContentOf(e, "gameplay scene"), "LevelMusic", true);
    auto* backKey = settings->gameObject().AddComponent<BackKeyPause>();
    backKey->pauseButton = hud.pauseButton;
    for (fo::GameObject* screen :
         {hud.briefingPanel, hud.fireModePanel, hud.pausePanel, hud.levelFailedPanel,
          hud.levelCompletePanel, hud.rewardPanel, hud.ratingPanel, hud.congratsPanel,
          hud.loadingMenu, hud.loadingReplay}) {
        // Filled apart from the ordered list below, so a new panel has to be added to both.
        backKey->screensOverPlay.emplace_back(screen);
    }
    auto* hold = settings->gameObject().AddComponent<PlayHold>();
    hold->level = backKey;
    // Bottom first: a screen opened over another (a reward over the level-complete screen)
    // is listed after it.
    auto* screens = settings->gameObject().AddComponent<BackKeyScreens>();
    screens->Add("pause panel", hud.pausePanel);
    screens->Add("briefing", hud.briefingPanel);
    screens->Add("fire-mode choice", hud.fireModePanel);
    screens->Add("level failed", hud.levelFailedPanel);
    screens->Add("level complete", hud.levelCompletePanel);
    screens->Add("reward", hud.rewardPanel);
    screens->Add("rating", hud.ratingPanel);
    screens->Add("congratulations", hud.congratsPanel);
    screens->Add("loading the menu", hud.loadingMenu);
    screens->Add("loading the level", hud.loadingReplay);
}
