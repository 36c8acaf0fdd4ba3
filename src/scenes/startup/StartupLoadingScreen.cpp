#include "scenes/startup/StartupLoadingScreen.h"

#include "ads/ConsentController.h"
#include "core/MenuContent.h"
#include "flow/LoadingPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/consent/ConsentInfo.h"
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
    LoadingPanel* loader =
        BuildLoadingScreen(canvas->gameObject(),
                           {.name = "LoadingPanel", .sceneToLoad = kMenuSceneIndex, .active = true},
                           content ? *content : defaults);
    // The loader starts with the scene, before consent is gathered: its banner and
    // interstitial requests would start the primary network without the player's answer.
    loader->adsAllowed = [&engine] {
        const fo::ump::ConsentInfo* consent = ConsentController::FindSdk(engine);
        return consent && consent->CanRequestAds();
    };
}
