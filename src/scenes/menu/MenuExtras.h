#pragma once
// The menu's store-facing extras: the link controls' road (through the menu links, behind
// the connectivity test), the cross-promotion banner with its download control, shown from
// the release date on, the in-app review control and the push-notification placeholder.
// Object paths: "MenuCanvas/MainMenuPanel/CrossPromoBanner" (its "DownloadButton"),
// "MenuCanvas/MainMenuPanel/ReviewButton", "TimeLimitAds", "Review".

#include "platform/engine/Ref.h"

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

class ConnectivityCheck;
class MainMenu;

struct MenuExtrasTargets {
    fo::GameObject* mainPanel = nullptr;
    MainMenu* menu = nullptr;
    fo::Ref<ConnectivityCheck> connectivity;
};

void BuildMenuExtras(fo::Engine& e, const MenuExtrasTargets& targets);
