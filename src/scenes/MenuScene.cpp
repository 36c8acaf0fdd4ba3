/*
 * Assembles the menu screen by screen and then connects the pieces. Panels and scene-wide
 * components are created first, because the later steps store references to them: the wallet feeds
 * the labels and the shops, the connection check feeds the offers, and level selection leads to
 * the loading panel. Button handlers are attached near the end and reach their targets through
 * fo::Ref, so a click after a target is gone does nothing to it. The fade picture comes last so
 * that it covers the rest of the canvas. Registration wraps this in a scene callback that applies
 * the screen layouts once the objects exist.
 */
#include "scenes/MenuScene.h"

#include "scenes/ScreenLayoutApply.h"

#include "core/MenuContent.h"
#include "core/Wallet.h"
#include "core/WalletDisplay.h"
#include "flow/BackKeyScreens.h"
#include "flow/CampaignProgressBar.h"
#include "flow/ConnectivityCheck.h"
#include "flow/LevelSelect.h"
#include "flow/LoadingPanel.h"
#include "flow/MainMenu.h"
#include "flow/ScreenFader.h"
#include "flow/SettingsApplier.h"
#include "flow/SettingsPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/packages/DailyRewardPanel.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/ui/UiFactory.h"
#include "scenes/LoadingScreen.h"
#include "scenes/SceneSettings.h"
#include "scenes/ShortOfFundsBuilder.h"
#include "scenes/menu/MenuExtras.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/ShopPanels.h"
#include "shop/FortuneWheel.h"
#include "shop/ShopContent.h"

#include <functional>

namespace {

// Build index of the gameplay scene the level list starts.
constexpr int kGameplayScene = 2;
constexpr float kMenuFadeIn = 0.5f;

// Runs `action` on a click while `target` lives; the click sound plays first.
template <typename T>
void Bind(fo::Button* button, fo::Ref<T> target, std::function<void(T&)> action,
          fo::Ref<SettingsApplier> sounds) {
    // A missing button costs just its own action: the error is logged and the remaining controls
    // still get bound.
    if (!button) {
        fo::Log::Error("menu scene: a control to bind is missing");
        return;
    }
    // The listener outlives this call, so it keeps its own copies of the references and the
    // action. Both references are checked separately: without a settings applier the click is
    // silent, but the action still runs.
    button->onClick.AddListener([target, action = std::move(action), sounds] {
        if (SettingsApplier* applier = sounds.Get()) {
            applier->PlayOnButtonPress();
        }
        if (T* object = target.Get()) {
            action(*object);
        }
    });
}

// Swaps panels without a component in between, and without the click sound that Bind plays.
// `button` must not be null, while `thenShow` may be: closing the store passes none, so the store
// is hidden and no other panel changes.
void HideOnClick(fo::Button* button, fo::GameObject* panel, fo::GameObject* thenShow = nullptr) {
    fo::Ref<fo::GameObject> hide(panel);
    fo::Ref<fo::GameObject> show(thenShow);
    button->onClick.AddListener([hide, show] {
        if (fo::GameObject* p = hide.Get()) {
            p->SetActive(false);
        }
        if (fo::GameObject* p = show.Get()) {
            p->SetActive(true);
        }
    });
}

// Creates the hidden rewards panel and ties it to the menu in two places: coins it pays out go to
// the wallet, and closing it brings the main panel back. The sink holds a reference to the wallet
// and checks it at payment time, so a prize that arrives after the wallet is gone is logged
// instead of paid.
fo::packages::DailyRewardPanel* BuildDailyRewards(fo::GameObject& canvas, Wallet& wallet,
                                                  fo::GameObject& mainPanel) {
    auto* panel = fo::packages::CreateDailyRewardPanel(canvas, "DailyRewardPanel");
    panel->gameObject().SetActive(false);
    fo::CreateBackdrop(panel->gameObject());
    fo::Ref<Wallet> payTo(&wallet);
    if (fo::packages::DailyRewards* rewards = panel->rewards.Get()) {
        rewards->SetCoinSink([payTo](float coins) {
            if (Wallet* target = payTo.Get()) {
                target->AddCoins(coins);
            } else {
                fo::Log::Error("daily rewards: the wallet is gone; the prize is not paid");
            }
        });
    }
    fo::Ref<fo::GameObject> back(&mainPanel);
    panel->onClosed.AddListener([back] {
        if (fo::GameObject* p = back.Get()) {
            p->SetActive(true);
        }
    });
    return panel;
}

// The three placeholder panels that the shop builders fill, passed together so that each builder
// gets its own panel.
struct ShopPlaces {
    PlaceholderView store;
    PlaceholderView spin;
    PlaceholderView weapons;
};

// The store, wheel and weapon shop fill their panels; the short-of-funds panel sits above them.
// Returns the wheel, for the wallet display's spin refresh.
FortuneWheel* BuildShopPanels(fo::Engine& e, fo::GameObject& canvas, ShopPanelTargets targets,
                              ConnectivityCheck* check, const ShopPlaces& places) {
    // Without shop content the result is null, the three panels keep their placeholder look and no
    // short-of-funds panel is created.
    const ShopContent* content = e.services().Get<ShopContent>();
    if (!content) {
        fo::Log::Error("menu scene: no ShopContent provided; the shop panels stay empty");
        return nullptr;
    }
    // Must come before the three builders below, since they receive `targets` and with it the
    // panel to show when funds run out. `targets` is a by-value parameter, so filling it in here
    // does not reach the caller's object.
    targets.shortOfFunds =
        BuildShortOfFundsPanel(e, canvas, *targets.wallet, content->rewarded, check);
    BuildWeaponShop(e, *places.weapons.panel, *content, targets);
    BuildItemStore(*places.store.panel, *content, targets);
    return BuildFortuneWheel(*places.spin.panel, &places.spin.close->gameObject(), targets);
}

}  // namespace

void BuildMenuScene(fo::Engine& e, const MenuContent& content) {
    fo::GameObject& canvas = fo::CreateCanvas(e, "MenuCanvas")->gameObject();
    // The applier is needed from here on because nearly every button bound below plays its click
    // sound through it.
    fo::Ref<SettingsApplier> sounds = BuildSettingsApplier(e, content, "MenuMusic", false);

    auto* wallet = e.CreateObject("Data_Store")->AddComponent<Wallet>();
    auto* walletDisplay = e.CreateObject("Coins_Store")->AddComponent<WalletDisplay>();

    MainMenuView main = BuildMainMenuPanel(canvas);
    // The wallet and its display point at each other. The labels belong to the main panel, so this
    // has to wait until that panel is built.
    walletDisplay->wallet = wallet;
    walletDisplay->coinsLabel = main.coins;
    walletDisplay->spinsLabel = main.spins;
    wallet->display = walletDisplay;
    auto* progress = main.panel->FindChild("Playbar")->AddComponent<CampaignProgressBar>();
    progress->TotalLevels = content.progressTotalLevels;
    progress->FillBar = main.progressFill;
    progress->PercentageText = main.progressText;

    LevelSelectionView levels = BuildLevelSelectionPanel(canvas, content);
    // Built hidden. Level selection gets this panel as its next one, and the loader on it is set
    // to start scene index 2.
    LoadingPanel* loader = BuildLoadingScreen(
        canvas, {.name = "LoadingPanel", .sceneToLoad = kGameplayScene, .active = false}, content);
    SettingsView settings = BuildSettingsPanel(canvas, content);
    PlaceholderView store = BuildPlaceholderPanel(canvas, "StorePanel", "Store");
    PlaceholderView spin = BuildPlaceholderPanel(canvas, "SpinPanel", "Fortune wheel");
    PlaceholderView weapons = BuildPlaceholderPanel(canvas, "WeaponShopPanel", "Weapons");
    auto* daily = BuildDailyRewards(canvas, *wallet, *main.panel);
    PlaceholderView noNetwork = BuildNoNetworkPanel(canvas);

    // Created before the shop panels because they take the check, and after the no-network panel
    // because the check needs that panel to show.
    auto* check = e.CreateObject("Check_InternetStatus")->AddComponent<ConnectivityCheck>();
    check->noNetworkPanel = noNetwork.panel;
    // The returned wheel goes to the wallet display; it is null when there is no shop content.
    walletDisplay->fortuneWheel =
        BuildShopPanels(e, canvas, ShopPanelTargets{wallet, nullptr, main.panel, levels.panel},
                        check, {store, spin, weapons});

    auto* select = levels.panel->AddComponent<LevelSelect>();
    select->CurrentPanel = levels.panel;
    select->nextPanel = &loader->gameObject();
    select->Prevpanel = main.panel;
    // Button i and lock i belong to the same level, so `locks` needs at least as many entries as
    // `buttons`.
    for (std::size_t i = 0; i < levels.buttons.size(); ++i) {
        select->LevelButtons.emplace_back(levels.buttons[i]);
        select->LockImages.emplace_back(levels.locks[i]);
    }
    select->MaxLevel = content.levelCount;
    select->scrollView = levels.list;
    select->difficultyLabel = levels.difficulty;
    for (fo::Image* dot : levels.pageDots) {
        select->pageDots.emplace_back(dot);
    }
    // The page buttons talk to the list directly, without going through LevelSelect. The shared
    // reference is copied into both listeners.
    fo::Ref<fo::PagedScrollView> list(levels.list);
    levels.previousPage->onClick.AddListener([list] {
        if (fo::PagedScrollView* view = list.Get()) {
            view->PreviousPage();
        }
    });
    levels.nextPage->onClick.AddListener([list] {
        if (fo::PagedScrollView* view = list.Get()) {
            view->NextPage();
        }
    });

    auto* settingsPanel = settings.panel->AddComponent<SettingsPanel>();
    settingsPanel->mainPanel = main.panel;
    settingsPanel->soundList = settings.sound;
    settingsPanel->musicList = settings.music;
    settingsPanel->qualityList = settings.quality;
    settingsPanel->difficultyList = settings.difficulty;
    settingsPanel->gameModeList = settings.gameMode;
    settingsPanel->settings = sounds;
    settingsPanel->privacyOptionsButton = &settings.privacyOptions->gameObject();
    // Has to follow the assignments above, so that the call finds the four lists and the settings
    // applier in place.
    settingsPanel->BindLists();

    auto* menu = e.CreateObject("MainManue_UI")->AddComponent<MainMenu>();
    menu->CurrentPanel = main.panel;
    menu->NextPanel = levels.panel;
    menu->settingsPanel = settings.panel;
    menu->StorePanel = store.panel;
    menu->DailyRewardPanel = &daily->gameObject();
    menu->SpinPanel = spin.panel;
    // Analytics is optional: without the sandbox service the menu's field is left as it was.
    if (auto* sdk = e.services().Get<fo::SdkSandbox>()) {
        menu->analytics = &sdk->Analytics();
    }
    BuildMenuExtras(e, {.mainPanel = main.panel, .menu = menu, .connectivity = check});
    // Over the main menu (its own layer): bottom first, the dialogs above the panels.
    auto* backKey = menu->gameObject().AddComponent<BackKeyScreens>();
    backKey->Add("level selection", levels.panel);
    backKey->Add("settings", settings.panel);
    backKey->Add("weapon shop", weapons.panel);
    backKey->Add("item store", store.panel);
    backKey->Add("fortune wheel", spin.panel);
    backKey->Add("daily rewards", &daily->gameObject());
    // Found by name, because BuildShopPanels returns the wheel and not this panel. The child
    // exists only if shop content was provided.
    backKey->Add("short of funds", canvas.FindChild("UnSufficientPanel"));
    backKey->Add("no network", noNetwork.panel);
    backKey->Add("loading", &loader->gameObject());

    fo::Ref<MainMenu> m(menu);
    Bind<MainMenu>(main.play, m, &MainMenu::PlayButton, sounds);
    Bind<MainMenu>(main.settings, m, &MainMenu::SettingButton, sounds);
    Bind<MainMenu>(main.dailyRewards, m, &MainMenu::DailyRewardButton, sounds);
    Bind<MainMenu>(main.spin, m, &MainMenu::SpinButton, sounds);
    Bind<MainMenu>(main.store, m, &MainMenu::StoreButton, sounds);
    Bind<MainMenu>(main.quit, m, &MainMenu::QuitButton, sounds);
    Bind<MainMenu>(main.moreGames, m, &MainMenu::MoreGames, sounds);
    Bind<MainMenu>(main.rateUs, m, &MainMenu::RateUs, sounds);
    Bind<MainMenu>(main.privacy, m, &MainMenu::PrivacyButton, sounds);
    Bind<MainMenu>(main.share, m, &MainMenu::ShareButton, sounds);
    // Opening the weapon shop hides the main panel, so its close button has to show that panel
    // again. The store and wheel close buttons below merely hide their own panels.
    HideOnClick(main.weaponShop, main.panel, weapons.panel);
    HideOnClick(weapons.close, weapons.panel, main.panel);
    HideOnClick(store.close, store.panel);
    HideOnClick(spin.close, spin.panel);

    fo::Ref<LevelSelect> s(select);
    // Levels count from 1 while buttons count from 0, so buttons[0] chooses level 1 and buttons[4]
    // level 5. Each listener captures its own copy of `level`. An entry without a Button component
    // yields null, which Bind logs and skips.
    for (std::size_t i = 0; i < levels.buttons.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        Bind<LevelSelect>(
            levels.buttons[i]->GetComponent<fo::Button>(), s,
            [level](LevelSelect& list) { list.ChooseLevel(level); }, sounds);
    }
    Bind<LevelSelect>(levels.back, s, &LevelSelect::BackButton, sounds);
    Bind<SettingsPanel>(settings.back, fo::Ref<SettingsPanel>(settingsPanel),
                        &SettingsPanel::BackButton, sounds);
    Bind<SettingsPanel>(settings.privacyOptions, fo::Ref<SettingsPanel>(settingsPanel),
                        &SettingsPanel::PrivacyOptionsButton, sounds);
    Bind<ConnectivityCheck>(noNetwork.close, fo::Ref<ConnectivityCheck>(check),
                            &ConnectivityCheck::CloseNoNetworkPanel, sounds);

    // Created as the canvas's last child so that it lies over every panel. It must not be a
    // raycast target, or a picture of this size would catch the clicks meant for the buttons
    // beneath it.
    fo::Image* fade =
        fo::CreateImage(canvas, "Fader", "Background", fo::Anchor::Center, {0, 0}, {1920, 1080});
    fade->color = fo::Color::Black();
    fade->raycastTarget = false;
    fo::UiRect::Of(fade->gameObject()).fillsScreen = true;
    auto* fader = fade->gameObject().AddComponent<ScreenFader>();
    fader->fadeImage = fade;
    fader->fadeInOnStart = kMenuFadeIn;
}

void RegisterMenuScene(fo::Engine& engine) {
    // The callback builds the scene on each load, so nothing is created at registration. Layouts
    // are applied second because they look panels up by path and would find none before the build.
    engine.scenes().Add(kMenuSceneIndex, kMenuSceneName, [](fo::Engine& e) {
        BuildMenuScene(e, MenuContentOf(e, "menu scene"));
        ApplyScreenLayouts(e);
    });
}
