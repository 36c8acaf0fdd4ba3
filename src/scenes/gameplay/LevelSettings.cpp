/*
 * Creates the settings object for a level and puts the pause back key on that same object, giving
 * it the HUD's pause button and screens.
 */
#include "scenes/gameplay/LevelSettings.h"

#include "flow/BackKeyPause.h"
#include "flow/SettingsApplier.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneSettings.h"
#include "scenes/gameplay/GameplayHud.h"

void BuildLevelSettings(fo::Engine& e, const GameplayHud& hud) {
    SettingsApplier* settings =
        BuildSettingsApplier(e, MenuContentOf(e, "gameplay scene"), "LevelMusic", true);
    auto* backKey = settings->gameObject().AddComponent<BackKeyPause>();
    backKey->pauseButton = hud.pauseButton;
    // Needs a HUD already filled by BuildGameplayHud. A new screen that covers play must be added
    // here.
    for (fo::GameObject* screen :
         {hud.briefingPanel, hud.fireModePanel, hud.pausePanel, hud.levelFailedPanel,
          hud.levelCompletePanel, hud.rewardPanel, hud.ratingPanel, hud.congratsPanel,
          hud.loadingMenu, hud.loadingReplay}) {
        backKey->screensOverPlay.emplace_back(screen);
    }
}
