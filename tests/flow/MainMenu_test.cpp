/*
 * Checks the main menu against real collaborators: panels in an engine, a connectivity check, an
 * analytics log on disk, and an app and share sheet that record what was opened or shared. The
 * fixture wires them together, handing the links to the menu as callbacks. Tests then call a
 * button's method directly or set a key and run frames, and read the effect from the panels, the
 * store or those records. The back key and the opening calls need Frames(); the button methods
 * take effect at once.
 */
#include "flow/MainMenu.h"

#include "MenuFixture.h"
#include "flow/ConnectivityCheck.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/share/ShareSheet.h"
#include "platform/touchinput/InputNames.h"
#include "platform/ui/UiFactory.h"

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

class MainMenuTest : public menu_test::MenuTest {
protected:
    MainMenuTest() {
        // Clears what an earlier process with the same id may have left, so that the log read by
        // the tests holds this test's events alone.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        fo::GameObject& canvas = fo::CreateCanvas(engine, "Canvas")->gameObject();
        // Makes a panel in the given state. The main panel is the one that starts shown, as on a
        // fresh start.
        auto panel = [&](const char* name, bool active) {
            fo::GameObject* p = &fo::CreatePanel(canvas, name)->gameObject();
            p->SetActive(active);
            return p;
        };
        mainPanel = panel("MainMenuPanel", true);
        levels = panel("LevelSelectionPanel", false);
        settings = panel("SettingsPanel", false);
        noNetwork = panel("NoNetworkPanel", false);
        check = engine.CreateObject("Check")->AddComponent<ConnectivityCheck>();
        check->noNetworkPanel = noNetwork;
        menu = engine.CreateObject("Menu")->AddComponent<MainMenu>();
        menu->CurrentPanel = mainPanel;
        menu->NextPanel = levels;
        menu->settingsPanel = settings;
        menu->analytics = &analytics;
        StoreSettings addresses;
        addresses.storePage = "https://store.example/details?id=com.fieldops.game";
        addresses.developerPage = "https://developer.example/page";
        addresses.privacyPolicy = "https://example.com/privacy";
        addresses.shareStoreSite = "https://store.example";
        // Both callbacks below take their own copy of this reference, so they do not depend on the
        // local variable once the constructor returns.
        fo::Ref<ConnectivityCheck> test(check);
        menu->SetLinks(MenuLinks(
            &app, &share, addresses,
            {.isInternetAvailable = [test] { return test->InternetConnectionAvailable(); },
             .showNoNetworkPanel = [test] { test->ShowNoNetworkPanel(); }}));
        // The share test expects this name and id in what is shared; MenuLinks was given the
        // address of the app, not these texts.
        app.SetIdentity("Field Ops", "com.fieldops.game");
    }
    ~MainMenuTest() override { std::filesystem::remove_all(dataDir); }

    // The process id keeps test processes that run side by side out of each other's directory. It
    // is declared before the analytics member because that one is built from it.
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("fo-menu-" + std::to_string(::getpid()));
    fo::analytics::Analytics analytics{dataDir};
    fo::share::ShareSheet share;
    fo::GameObject* mainPanel = nullptr;
    fo::GameObject* levels = nullptr;
    fo::GameObject* settings = nullptr;
    fo::GameObject* noNetwork = nullptr;
    ConnectivityCheck* check = nullptr;
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, OpeningRunsTimeLogsTheEventAndCallsTheAds) {
    // Stands for a level left while paused: opening the menu has to bring the time scale back from
    // 0 to 1.
    engine.SetTimeScale(0.0);
    AdCalls();
    Frames();
    EXPECT_EQ(engine.time().timeScale, 1.0);
    const auto events = analytics.ReadLog();
    // An ASSERT, because the lines after it index the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "MainManue");
    EXPECT_EQ(events[0].parameterName, "Start_Scne");
    EXPECT_EQ(events[0].parameterValue, "1");
    const auto calls = AdCalls();
    for (const char* call :
         {"ShowBanner02", "ShowBanner", "RequestInterstitial", "HideAdmobBannerRectangle"}) {
        EXPECT_TRUE(Has(calls, call)) << call;
    }
}

TEST_F(MainMenuTest, FirstPlayTurnsAutomaticFireOnOnce) {
    Frames();
    AdCalls();
    // The first press finds repeatAuto unset, so it turns automatic fire on and sets the flag.
    menu->PlayButton();
    EXPECT_FALSE(mainPanel->activeSelf());
    EXPECT_TRUE(levels->activeSelf());
    EXPECT_EQ(store.GetInt("repeatAuto"), 1);
    EXPECT_EQ(store.GetInt("Automatic"), 1);
    const auto calls = AdCalls();
    EXPECT_TRUE(Has(calls, "ExecuteSequence_Interstitial"));
    EXPECT_TRUE(Has(calls, "RequestInterstitialDelayed"));

    store.SetInt("Automatic", 0);  // the player chose manual fire in a level
    // With the flag now 1, the second press must leave this 0 alone; otherwise the player's choice
    // would be lost at every start.
    menu->PlayButton();
    EXPECT_EQ(store.GetInt("Automatic"), 0);
}

TEST_F(MainMenuTest, SettingsSwapsThePanels) {
    menu->SettingButton();
    EXPECT_FALSE(mainPanel->activeSelf());
    EXPECT_TRUE(settings->activeSelf());
}

TEST_F(MainMenuTest, HeldBackKeyQuits) {
    Frames();
    EXPECT_FALSE(app.QuitRequested());
    // The key is held down through the frames, not tapped. The frames run before it show that the
    // menu does not quit by itself.
    input->SetKey(fo::touch::Key::kEscape, true);
    Frames();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_TRUE(log.Contains("Application.Quit"));
}

TEST_F(MainMenuTest, BackKeyOverAnotherPanelDoesNotQuit) {
    Frames();
    // A full press: frames run after the key goes down and again after it comes up, so the menu
    // sees both states and the next press counts as a new one.
    const auto press = [&] {
        input->SetKey(fo::touch::Key::kEscape, true);
        Frames();
        input->SetKey(fo::touch::Key::kEscape, false);
        Frames();
    };
    menu->SettingButton();
    Frames();
    press();
    EXPECT_FALSE(app.QuitRequested()) << "settings";
    // Here the main panel is active again with the dialog also showing, so checking that the main
    // panel is active would not be enough to allow the quit.
    check->ShowNoNetworkPanel();
    mainPanel->SetActive(true);
    settings->SetActive(false);
    Frames();
    press();
    EXPECT_FALSE(app.QuitRequested()) << "no-network panel";
    // A front end's back press closes the dialog and the same press reaches the game.
    input->SetKey(fo::touch::Key::kEscape, true);
    // No frame runs between the key going down and the dialog closing. The menu's next update
    // therefore finds its panel uncovered and the key down, and still must not quit; that takes a
    // release and a new press.
    check->CloseNoNetworkPanel();
    Frames();
    EXPECT_FALSE(app.QuitRequested()) << "the press that closed the dialog";
    input->SetKey(fo::touch::Key::kEscape, false);
    Frames();
    press();
    EXPECT_TRUE(app.QuitRequested()) << "back on the main menu";
}

TEST_F(MainMenuTest, QuitControlQuits) {
    menu->QuitButton();
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(MainMenuTest, LinksOpenTheirAddressesWhenReachable) {
    menu->MoreGames();
    menu->RateUs();
    menu->PrivacyButton();
    // The order is that of the three calls above, and each address is opened just as it was set.
    EXPECT_EQ(app.OpenedUrls(),
              (std::vector<std::string>{"https://developer.example/page",
                                        "https://store.example/details?id=com.fieldops.game",
                                        "https://example.com/privacy"}));
    menu->ShareButton();
    ASSERT_EQ(share.History().size(), 1u);
    // Unlike the opened pages, the shared text is put together: it starts with the share site and
    // ends with the app's id.
    EXPECT_EQ(share.History()[0].title, "Field Ops");
    EXPECT_EQ(share.History()[0].text,
              "https://store.example/store/apps/details?id=com.fieldops.game");
}

TEST_F(MainMenuTest, WithoutLinksTheLinkControlsOpenNothing) {
    // A second menu that never gets SetLinks(). Its controls log the lack and touch neither the
    // app nor the share sheet.
    MainMenu* bare = engine.CreateObject("BareMenu")->AddComponent<MainMenu>();
    bare->MoreGames();
    bare->ShareButton();
    EXPECT_TRUE(app.OpenedUrls().empty());
    EXPECT_TRUE(share.History().empty());
    EXPECT_TRUE(log.Contains("no menu links were handed in"));
}

TEST_F(MainMenuTest, OfflineLinksShowTheNoNetworkPanelAndStopTime) {
    // The opening has to run before the network goes away, because it sets the time scale to 1 and
    // would undo the stop checked below.
    Frames();
    app.SetInternetReachable(false);
    MainMenu& m = *menu;
    const std::vector<std::function<void()>> links = {[&] { m.MoreGames(); }, [&] { m.RateUs(); },
                                                      [&] { m.PrivacyButton(); },
                                                      [&] { m.ShareButton(); }};
    // Each pass closes the panel again, so the next link starts with it hidden and time running.
    // Otherwise one working link would make the checks pass for those after it.
    for (const auto& link : links) {
        link();
        EXPECT_TRUE(noNetwork->activeSelf());
        EXPECT_EQ(engine.time().timeScale, 0.0);
        check->CloseNoNetworkPanel();
        EXPECT_FALSE(noNetwork->activeSelf());
        EXPECT_EQ(engine.time().timeScale, 1.0);
    }
    // Checked once after all four: being offline must stop the link itself, besides showing the
    // panel.
    EXPECT_TRUE(app.OpenedUrls().empty());
    EXPECT_TRUE(share.History().empty());
}

TEST_F(MainMenuTest, ClosingTheNoNetworkPanelTellsItsListeners) {
    int closed = 0;
    check->onPanelClosed.AddListener([&] { ++closed; });
    check->ShowNoNetworkPanel();
    check->CloseNoNetworkPanel();
    // Showing the panel must not count, so one show and one close give exactly 1.
    EXPECT_EQ(closed, 1);
}

}  // namespace
