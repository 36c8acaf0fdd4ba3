#pragma once
// A loading panel as the menu and the start-up scene show it: a background picture with
// four background layers shown in turn, a title, one filled bar and the LoadingPanel that
// drives them. Paths: "<name>/Background", "<name>/Layer 0".."Layer 3", "<name>/Title",
// "<name>/Bar".

#include <string>

namespace fo {
class GameObject;
}

class LoadingPanel;
struct MenuContent;

struct LoadingScreenSettings {
    std::string name = "LoadingPanel";
    int sceneToLoad = 0;
    bool active = false;  // shown at once (the start-up scene) or when a screen asks
};

// The loader's rates and waits come from `content`.
LoadingPanel* BuildLoadingScreen(fo::GameObject& parent, const LoadingScreenSettings& settings,
                                 const MenuContent& content);
