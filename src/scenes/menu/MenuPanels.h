#pragma once
// The panels of the menu scene, each built under the menu canvas with stable object names
// (scripts address them by path). The scene builder wires them together.

#include "platform/engine/Ref.h"

#include <array>
#include <vector>

namespace fo {
class Button;
class Dropdown;
class GameObject;
class Image;
class PagedScrollView;
class Text;
}  // namespace fo

struct MenuContent;

struct MainMenuView {
    fo::GameObject* panel = nullptr;
    fo::Button* play = nullptr;
    fo::Button* settings = nullptr;
    fo::Button* dailyRewards = nullptr;
    fo::Button* spin = nullptr;
    fo::Button* store = nullptr;
    fo::Button* weaponShop = nullptr;
    fo::Button* quit = nullptr;
    fo::Button* moreGames = nullptr;
    fo::Button* rateUs = nullptr;
    fo::Button* privacy = nullptr;
    fo::Button* share = nullptr;
    fo::Image* progressFill = nullptr;
    fo::Text* progressText = nullptr;
    fo::Text* coins = nullptr;
    fo::Text* spins = nullptr;
};

struct LevelSelectionView {
    fo::GameObject* panel = nullptr;
    fo::PagedScrollView* list = nullptr;
    std::vector<fo::GameObject*> buttons;  // level order; child 1 is the highlight mark
    std::vector<fo::GameObject*> locks;
    fo::Button* back = nullptr;
    fo::Text* difficulty = nullptr;    // the stored difficulty's name
    std::vector<fo::Image*> pageDots;  // one per page of the list
    fo::Button* previousPage = nullptr;
    fo::Button* nextPage = nullptr;
};

struct SettingsView {
    fo::GameObject* panel = nullptr;
    fo::Dropdown* sound = nullptr;
    fo::Dropdown* music = nullptr;
    fo::Dropdown* quality = nullptr;
    fo::Dropdown* difficulty = nullptr;
    fo::Dropdown* gameMode = nullptr;
    fo::Button* back = nullptr;
    fo::Button* privacyOptions = nullptr;  // hidden until the settings panel shows it
};

// A panel a later screen fills (item store, fortune wheel, weapon shop): a title and a
// close control that hides it.
struct PlaceholderView {
    fo::GameObject* panel = nullptr;
    fo::Button* close = nullptr;
};

MainMenuView BuildMainMenuPanel(fo::GameObject& canvas);
LevelSelectionView BuildLevelSelectionPanel(fo::GameObject& canvas, const MenuContent& content);
SettingsView BuildSettingsPanel(fo::GameObject& canvas, const MenuContent& content);
PlaceholderView BuildPlaceholderPanel(fo::GameObject& canvas, const char* name, const char* title);
// The no-network panel with its "CloseButton".
PlaceholderView BuildNoNetworkPanel(fo::GameObject& canvas);
