#include "scenes/MenuScene.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiFactory.h"

void RegisterMenuScene(fo::Engine& engine) {
    engine.scenes().Add(kMenuSceneIndex, kMenuSceneName,
                        [](fo::Engine& e) { fo::CreateCanvas(e, "MenuCanvas"); });
}
