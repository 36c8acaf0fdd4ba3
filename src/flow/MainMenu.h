#pragma once
// The main menu: switches its panels in place (level selection, settings, daily rewards,
// fortune wheel, item store), hands its link controls (more games, rate us, privacy, share)
// to the menu links the scene gives it, quits on the quit control or on the back key when the
// bare main menu panel is the top-most layer of the back stack, and logs its one analytics
// event when it opens.

#include "extras/MenuLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/touchinput/BackStack.h"

#include <optional>
#include <string>

namespace fo {
class AppServices;
namespace analytics {
class Analytics;
}
}  // namespace fo

class MainMenu : public fo::Component {
public:
    fo::Ref<fo::GameObject> CurrentPanel;  // the main menu panel
    fo::Ref<fo::GameObject> NextPanel;     // level selection
    fo::Ref<fo::GameObject> settingsPanel;
    fo::Ref<fo::GameObject> StorePanel;
    fo::Ref<fo::GameObject> DailyRewardPanel;
    fo::Ref<fo::GameObject> SpinPanel;
    // Handed in by the scene builder; it outlives the scene. Null is logged.
    fo::analytics::Analytics* analytics = nullptr;

    // What the four link controls do. Without links they log and do nothing.
    void SetLinks(MenuLinks links) { links_.emplace(std::move(links)); }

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

    std::string TypeName() const override { return "MainMenu"; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    fo::AppServices* App() const;
    MenuLinks* Links(const char* control);
    // The main menu panel is up, with no panel or dialog over it.
    bool OnMainPanel() const;

    std::optional<MenuLinks> links_;
    bool quitting_ = false;
    bool wasOnMainPanel_ = false;
    fo::touch::BackStack::LayerId backLayer_ = 0;
};
