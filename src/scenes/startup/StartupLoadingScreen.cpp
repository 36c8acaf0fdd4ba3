#include "scenes/startup/StartupLoadingScreen.h"

#include "core/MenuContent.h"
#include "flow/LoadingPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiFactory.h"
#include "scenes/LoadingScreen.h"
#include "scenes/MenuScene.h"

void BuildStartupLoadingScreen(fo::Engine& engine) {
    const MenuContent* content = engine.services().Get<MenuContent>();
    if (!content) {
        fo::Log::Warning(
            "start-up loading screen: no MenuContent provided; using the defaults "
            "of content/menu.json");
    }
    const MenuContent defaults;
    fo::Canvas* canvas = fo::CreateCanvas(engine, "LoadingCanvas");
    // Its ad calls may come before the player has answered the consent question: the ad
    // manager refuses them until consent allows ad requests.
    BuildLoadingScreen(canvas->gameObject(),
                       {.name = "LoadingPanel", .sceneToLoad = kMenuSceneIndex, .active = true},
                       content ? *content : defaults);
}
