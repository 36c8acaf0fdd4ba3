/*
 * Lays out the menu's panels under a canvas and hands back, in a plain view struct for each,
 * pointers to the controls that a caller has to wire. No click handler is added here and no wallet
 * value is read; the texts hold starting values such as "0" and "Easy". The main menu panel is
 * left active, while the others go through HiddenPanel and start switched off. The views own
 * nothing: their pointers refer to objects in the canvas's tree and are good only as long as those
 * objects live.
 */
#include "scenes/menu/MenuPanels.h"

#include "core/MenuContent.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiFactory.h"

#include <string>

using fo::Anchor;

namespace {

// Stacked buttons step by 130 units, which leaves 20 between two of this height.
const glm::vec2 kButton{360, 110};
// Levels per page of the level list: 1-5, 6-10, then 11 to the last.
constexpr int kLevelsOnFirstPages = 5;
// Also sets the number of page dots. PageOf puts every level beyond the first two pages on the
// last one.
constexpr int kPages = 3;

// Callers add their title and controls after this returns, so the backdrop is made first and lies
// behind them.
fo::GameObject* HiddenPanel(fo::GameObject& parent, const char* name) {
    fo::GameObject* panel = &fo::CreatePanel(parent, name)->gameObject();
    panel->SetActive(false);
    // Every one opens over the main menu or in its place: nothing behind shows or acts.
    fo::CreateBackdrop(*panel);
    return panel;
}

fo::Button* ButtonAt(fo::GameObject& parent, const char* name, const char* label, Anchor anchor,
                     glm::vec2 position) {
    return fo::CreateButton(parent, name, label, anchor, position, kButton);
}

// Pages count from 0 and levels from 1. Level 5 gives 4 / 5 = 0, level 6 gives 5 / 5 = 1, and
// level 17 gives 16 / 5 = 3, which the min cuts to the last page, 2.
int PageOf(int level) {
    return std::min(kPages - 1, (level - 1) / kLevelsOnFirstPages);
}

// Every piece of the dusk scene goes through here, so none of it takes touches meant for the
// menu's buttons.
fo::Image* Shape(fo::GameObject& parent, const char* name, const char* sprite, Anchor anchor,
                 glm::vec2 position, glm::vec2 size, fo::Color color) {
    fo::Image* image = fo::CreateImage(parent, name, sprite, anchor, position, size);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// The base at dusk behind the menu: a sky over the whole screen, the low sun, and the
// outline of the hangars, the tower and the wall against the glow. Wider than the reference
// so a 19.5:9 phone sees no edge.
void BuildDuskBase(fo::GameObject& panel) {
    // One parent holds all the shapes. It is built before the title and buttons, and the sky comes
    // first within it, so that later pieces lie in front.
    fo::GameObject& art = *fo::CreateUiObject(panel, "Dusk");
    fo::Image* sky =
        Shape(art, "Sky", "White", Anchor::Center, {0, 0}, {1, 1}, fo::Color::Rgba8(54, 50, 96));
    // The 1 by 1 size given above does not matter, since this flag makes the sky cover the screen.
    fo::UiRect::Of(sky->gameObject()).fillsScreen = true;
    // The alpha of 170 out of 255 lets the sky show through the glow band.
    const fo::Color glow = fo::Color::Rgba8(214, 112, 70, 170);
    const fo::Color shade = fo::Color::Rgba8(26, 24, 40);
    Shape(art, "Glow", "White", Anchor::Bottom, {0, 0}, {4400, 520}, glow);
    Shape(art, "Sun", "DuskSun", Anchor::Bottom, {-560, 260}, {190, 190},
          fo::Color::Rgba8(255, 196, 120));
    Shape(art, "Ground", "White", Anchor::Bottom, {0, 0}, {4400, 150}, shade);
    // The buildings start at 120, below the top of the 150 unit ground strip, so no gap shows
    // between them. Sharing one shade, they merge with the ground into a single outline.
    Shape(art, "HangarLeft", "Background", Anchor::Bottom, {-700, 120}, {520, 200}, shade);
    Shape(art, "HangarRight", "Background", Anchor::Bottom, {640, 120}, {620, 240}, shade);
    // The tower reaches 120 + 400 = 520 and its cabin starts at 500, so the two overlap by 20
    // units; moving one means moving the other.
    Shape(art, "Tower", "White", Anchor::Bottom, {-330, 120}, {60, 400}, shade);
    Shape(art, "TowerCabin", "White", Anchor::Bottom, {-330, 500}, {150, 70}, shade);
    Shape(art, "WallLeft", "White", Anchor::Bottom, {-1500, 120}, {900, 90}, shade);
    Shape(art, "WallRight", "White", Anchor::Bottom, {1450, 120}, {900, 110}, shade);
}

}  // namespace

MainMenuView BuildMainMenuPanel(fo::GameObject& canvas) {
    MainMenuView view;
    fo::Panel* menuPanel = fo::CreatePanel(canvas, "MainMenuPanel");
    menuPanel->color = fo::Color::Clear();  // the dusk is its background
    view.panel = &menuPanel->gameObject();
    fo::GameObject& panel = *view.panel;
    BuildDuskBase(panel);
    fo::Text* title =
        fo::CreateText(panel, "Title", "FIELD OPS", Anchor::Top, {0, -120}, {1000, 140});
    title->alignment = fo::TextAnchor::MiddleCenter;
    title->color = fo::Color::Rgba8(255, 226, 170);
    // The three columns share rows at 120, -10, -140 and -270. The left one leaves its last row
    // free here, and the review button of the menu extras takes it.
    view.play = ButtonAt(panel, "PlayButton", "Play", Anchor::Center, {0, 120});
    view.settings = ButtonAt(panel, "SettingsButton", "Settings", Anchor::Center, {0, -10});
    view.weaponShop = ButtonAt(panel, "WeaponShopButton", "Weapons", Anchor::Center, {0, -140});
    view.quit = ButtonAt(panel, "QuitButton", "Quit", Anchor::Center, {0, -270});
    view.dailyRewards =
        ButtonAt(panel, "DailyRewardsButton", "Daily rewards", Anchor::Left, {240, 120});
    view.spin = ButtonAt(panel, "SpinButton", "Spin", Anchor::Left, {240, -10});
    view.store = ButtonAt(panel, "StoreButton", "Store", Anchor::Left, {240, -140});
    view.moreGames = ButtonAt(panel, "MoreGamesButton", "More games", Anchor::Right, {-240, 120});
    view.rateUs = ButtonAt(panel, "RateUsButton", "Rate us", Anchor::Right, {-240, -10});
    view.privacy = ButtonAt(panel, "PrivacyButton", "Privacy", Anchor::Right, {-240, -140});
    view.share = ButtonAt(panel, "ShareButton", "Share", Anchor::Right, {-240, -270});

    // Back and Fill have the same place and size, so the fill covers the bar as its amount goes
    // from 0 to 1. The fill must be created after the back to lie over it.
    fo::GameObject& bar = *fo::CreateUiObject(panel, "Playbar");
    fo::CreateImage(bar, "Back", "UISprite", Anchor::Bottom, {0, 140}, {900, 40})->color =
        fo::Color{0.2f, 0.2f, 0.2f, 1.0f};
    view.progressFill =
        fo::CreateImage(bar, "Fill", "UISprite", Anchor::Bottom, {0, 140}, {900, 40});
    // The Filled type lets the amount decide how much of the image shows. It starts at 0 to agree
    // with the "00%" text.
    view.progressFill->type = fo::ImageType::Filled;
    view.progressFill->SetFillAmount(0.0f);
    view.progressText =
        fo::CreateText(bar, "PercentageText", "00%", Anchor::Bottom, {560, 140}, {200, 60});

    view.coins = fo::CreateText(panel, "Coins", "0", Anchor::TopRight, {-200, -60}, {320, 80});
    view.spins = fo::CreateText(panel, "Spins", "0", Anchor::TopLeft, {200, -60}, {320, 80});
    // The wallet's counters say what they count: a coin and a wheel beside the figures.
    for (fo::Text* counter : {view.coins, view.spins, view.progressText}) {
        counter->alignment = fo::TextAnchor::MiddleLeft;
        counter->color = fo::Color::Rgba8(255, 236, 200);  // light on the dusk sky
    }
    // The icon is a child of the label, so it moves and hides with the figure.
    fo::CreateImage(view.coins->gameObject(), "Icon", "CoinsIcon", Anchor::Left, {-80, 0}, {64, 64})
        ->raycastTarget = false;
    fo::CreateImage(view.spins->gameObject(), "Icon", "SpinsIcon", Anchor::Left, {-80, 0}, {64, 64})
        ->raycastTarget = false;
    return view;
}

LevelSelectionView BuildLevelSelectionPanel(fo::GameObject& canvas, const MenuContent& content) {
    LevelSelectionView view;
    view.panel = HiddenPanel(canvas, "LevelSelectionPanel");
    fo::CreateText(*view.panel, "Title", "Choose a mission", Anchor::Top, {0, -100}, {1000, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    view.list = fo::CreatePagedScrollView(*view.panel, "LevelList", kPages, Anchor::Center,
                                          {0, -20}, {1600, 600});
    fo::GameObject* pages = view.list->content();
    for (int level = 1; level <= content.levelCount; ++level) {
        const int page = PageOf(level);
        fo::GameObject* onPage = pages ? pages->FindChild("Page " + std::to_string(page)) : nullptr;
        // A missing page ends the whole loop, not just this level. The button and lock lists then
        // hold fewer entries than levelCount, so readers must go by their size.
        if (!onPage) {
            break;
        }
        // Level 12 is on page 2, so its slot is 12 - 1 - 10 = 1, giving x = -600 + 300 = -300 in
        // the upper row. Level 16 has slot 5, which wraps to x = -600 in the lower row at -120.
        // The two rows of five hold levels 11 to 20 on the last page.
        const int slot = level - 1 - page * kLevelsOnFirstPages;
        const glm::vec2 position{-600.0f + 300.0f * static_cast<float>(slot % 5),
                                 slot < 5 ? 120.0f : -120.0f};
        const std::string n = std::to_string(level);
        fo::GameObject& button =
            fo::CreateButton(*onPage, "Level " + n, n, Anchor::Center, position, {220, 180})
                ->gameObject();
        // Child 1 is the highlight mark, as the level list expects.
        fo::Image* mark =
            fo::CreateImage(button, "Highlight", "Background", Anchor::Center, {0, 0}, {240, 200});
        mark->color = fo::Color{1.0f, 0.8f, 0.1f, 0.5f};
        mark->raycastTarget = false;
        mark->gameObject().SetActive(false);
        // The lock and the stars are created after the mark, so that it keeps its place as child
        // 1.
        fo::Image* lock =
            fo::CreateImage(button, "Lock", "Lock", Anchor::TopRight, {-12, -12}, {50, 50});
        lock->raycastTarget = false;
        // The best stars of this level in the stored difficulty, lit by the level list.
        fo::GameObject& stars = *fo::CreateUiObject(button, "Stars");
        // Stars are named 1 to 3 and stand centred at x = -56, 0 and 56.
        for (int i = 1; i <= 3; ++i) {
            fo::CreateImage(stars, "Star " + std::to_string(i), "Star", Anchor::Bottom,
                            {-56.0f + 56.0f * static_cast<float>(i - 1), 12}, {48, 48})
                ->raycastTarget = false;
        }
        // Both lists grow once per level, so index level - 1 finds a level's button and its lock.
        view.buttons.push_back(&button);
        view.locks.push_back(&lock->gameObject());
    }
    view.back = ButtonAt(*view.panel, "BackButton", "Back", Anchor::BottomLeft, {240, 120});
    view.difficulty =
        fo::CreateText(*view.panel, "Difficulty", "Easy", Anchor::Top, {0, -190}, {600, 70});
    view.difficulty->alignment = fo::TextAnchor::MiddleCenter;
    view.difficulty->color = fo::Color::Rgba8(255, 226, 150);
    // The dots sit at x = -60, 0 and 60. The offset of -60 centres exactly three, so a change of
    // kPages needs a new one.
    for (int page = 0; page < kPages; ++page) {
        fo::Image* dot = fo::CreateImage(*view.panel, "Page dot " + std::to_string(page), "Circle",
                                         Anchor::Center, {-60.0f + 60.0f * page, -360}, {36, 36});
        dot->raycastTarget = false;
        view.pageDots.push_back(dot);
    }
    view.previousPage = fo::CreateButton(*view.panel, "PreviousPageButton", "<", Anchor::Center,
                                         {-880, -20}, {120, 160});
    view.nextPage = fo::CreateButton(*view.panel, "NextPageButton", ">", Anchor::Center, {880, -20},
                                     {120, 160});
    return view;
}

SettingsView BuildSettingsPanel(fo::GameObject& canvas, const MenuContent& content) {
    SettingsView view;
    view.panel = HiddenPanel(canvas, "SettingsPanel");
    fo::GameObject& panel = *view.panel;
    fo::CreateText(panel, "Title", "Settings", Anchor::Top, {0, -100}, {800, 100})->alignment =
        fo::TextAnchor::MiddleCenter;
    // Each row names the view field its dropdown is stored in, as a pointer to member, so a new
    // setting needs a field and a row.
    struct Row {
        const char* name;
        const char* label;
        std::vector<std::string> options;
        fo::Dropdown* SettingsView::*list;
    };
    // Sound and music have fixed options, with On at index 0 and Off at 1. The other three take
    // their lists from the content, in the order given there.
    const Row rows[] = {
        {"SoundList", "Sound", {"On", "Off"}, &SettingsView::sound},
        {"MusicList", "Music", {"On", "Off"}, &SettingsView::music},
        {"QualityList", "Quality", content.qualityLevels, &SettingsView::quality},
        {"DifficultyList", "Difficulty", content.difficulties, &SettingsView::difficulty},
        {"GameModeList", "Game mode", content.gameModes, &SettingsView::gameMode},
    };
    // Five rows run from 260 to -260 in steps of 130, centred on the panel; a sixth would sit at
    // -390.
    float y = 260.0f;
    for (const Row& row : rows) {
        fo::CreateText(panel, std::string(row.name) + "Label", row.label, Anchor::Center, {-300, y},
                       {400, 90});
        // Applies the row's member pointer to this view: the first row fills view.sound.
        view.*row.list =
            fo::CreateDropdown(panel, row.name, row.options, Anchor::Center, {200, y}, {480, 90});
        y -= 130.0f;
    }
    view.back = ButtonAt(panel, "BackButton", "Back", Anchor::BottomLeft, {240, 120});
    // Above the bottom banner's band.
    view.privacyOptions = ButtonAt(panel, "PrivacyOptionsButton", "Privacy options",
                                   Anchor::BottomRight, {-240, 260});
    view.privacyOptions->gameObject().SetActive(false);
    return view;
}

// The close button comes back without a handler; the caller has to make it hide the panel.
PlaceholderView BuildPlaceholderPanel(fo::GameObject& canvas, const char* name, const char* title) {
    PlaceholderView view;
    view.panel = HiddenPanel(canvas, name);
    fo::CreateText(*view.panel, "Title", title, Anchor::Top, {0, -120}, {900, 100})->alignment =
        fo::TextAnchor::MiddleCenter;
    view.close = ButtonAt(*view.panel, "CloseButton", "Close", Anchor::TopRight, {-240, -120});
    return view;
}

// Uses the same view type as the placeholder panels, so the OK button is returned as close and
// keeps the object name "CloseButton".
PlaceholderView BuildNoNetworkPanel(fo::GameObject& canvas) {
    PlaceholderView view;
    view.panel = HiddenPanel(canvas, "NoNetworkPanel");
    fo::CreateText(*view.panel, "Message", "No internet connection", Anchor::Center, {0, 80},
                   {1000, 100});
    view.close = ButtonAt(*view.panel, "CloseButton", "OK", Anchor::Center, {0, -100});
    return view;
}
