#pragma once
// The main menu: switches its panels in place (level selection, settings, daily rewards,
// fortune wheel, item store), opens the link addresses when the internet is reachable
// (otherwise the no-network panel), shares the store page, quits on the quit control or a
// held back key, and logs its one analytics event when it opens.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class AppServices;
namespace analytics {
class Analytics;
}
namespace share {
class ShareSheet;
}
}  // namespace fo

class ConnectivityCheck;

struct MenuLinks {
    std::string developerPage;  // more games
    std::string storePage;      // the app-details address, without its "?id=" query
    std::string privacyPolicy;
};

class MainMenu : public fo::Component {
public:
    fo::Ref<fo::GameObject> CurrentPanel;  // the main menu panel
    fo::Ref<fo::GameObject> NextPanel;     // level selection
    fo::Ref<fo::GameObject> settingsPanel;
    fo::Ref<fo::GameObject> StorePanel;
    fo::Ref<fo::GameObject> DailyRewardPanel;
    fo::Ref<fo::GameObject> SpinPanel;
    fo::Ref<ConnectivityCheck> connectivity;
    // Services handed in by the scene builder; they outlive the scene. Null ones are
    // logged and their controls do nothing.
    fo::analytics::Analytics* analytics = nullptr;
    fo::share::ShareSheet* share = nullptr;
    MenuLinks links;

    void PlayButton();
    void SettingButton();
    void DailyRewardButton();
    void SpinButton();
    void StoreButton();
    void QuitButton();
    void MoreGames();
    void RateUs();
    void PrivacyButton();
    void ShareButton();

    // The store page of this game: storePage + "?id=" + the application identifier.
    std::string GamePageAddress() const;

    std::string TypeName() const override { return "MainMenu"; }

protected:
    void Start() override;
    void Update() override;

private:
    fo::AppServices* App() const;
    // True when the internet can be reached; otherwise shows the no-network panel.
    bool Reachable();
    void Open(const std::string& address);
    bool quitting_ = false;
};
