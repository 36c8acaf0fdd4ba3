/*
 * Each control first asks Online, which also shows the no-network panel, so an offline tap ends
 * there. The three page controls then go through OpenAddress, while sharing builds its own address
 * from the application identifier and hands it to the share sheet.
 */
#include "extras/MenuLinks.h"

#include "extras/AddressOpener.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Log.h"
#include "platform/sdk/share/ShareSheet.h"

MenuLinks::MenuLinks(fo::AppServices* app, fo::share::ShareSheet* share, StoreSettings addresses,
                     ConnectivityHooks connectivity)
    : app_(app),
      share_(share),
      addresses_(std::move(addresses)),
      connectivity_(std::move(connectivity)) {}

void MenuLinks::MoreGames() {
    OpenWhenOnline(addresses_.developerPage, "MoreGames");
}

void MenuLinks::RateUs() {
    OpenWhenOnline(addresses_.storePage, "RateUs");
}

void MenuLinks::PrivacyButton() {
    OpenWhenOnline(addresses_.privacyPolicy, "PrivacyButton");
}

void MenuLinks::ShareButtonClick() {
    if (!Online("ShareButtonClick")) {
        return;
    }
    if (!app_ || !share_) {
        fo::Log::Error("ShareButtonClick: no application services or share sheet was handed in");
        return;
    }
    // An empty identifier would still give a well-formed address ending in "id=", which the
    // refusal check below would not catch.
    if (app_->ApplicationIdentifier().empty()) {
        fo::Log::Error("ShareButtonClick: the application has no identifier; nothing to share");
        return;
    }
    std::string address =
        StoreDetailsAddress(addresses_.shareStoreSite, app_->ApplicationIdentifier());
    // Sharing bypasses OpenAddress, so the check is made here. An empty shareStoreSite, for one,
    // gives "/store/apps/details?id=..." with no scheme, which is refused.
    if (std::string refusal = AddressRefusal(address); !refusal.empty()) {
        fo::Log::Errorf("ShareButtonClick: refused to share \"{}\": {}", address, refusal);
        return;
    }
    share_->Share(app_->ProductName(), std::move(address));
}

void MenuLinks::OpenWhenOnline(const std::string& address, std::string_view who) {
    if (Online(who)) {
        OpenAddress(app_, address, who);
    }
}

// Offline shows the no-network panel and reports false.
bool MenuLinks::Online(std::string_view who) const {
    bool online = false;
    // The menu's own test takes precedence, and the device's is asked only when none was given.
    // With neither, the result stays false and the panel is still shown.
    if (connectivity_.isInternetAvailable) {
        online = connectivity_.isInternetAvailable();
    } else if (app_) {
        online = app_->IsInternetReachable();
    } else {
        fo::Log::Errorf("{}: no connectivity test was handed in; treated as offline", who);
    }
    if (!online) {
        if (connectivity_.showNoNetworkPanel) {
            connectivity_.showNoNetworkPanel();
        } else {
            fo::Log::Errorf("{}: offline, and no no-network panel was handed in", who);
        }
    }
    return online;
}
