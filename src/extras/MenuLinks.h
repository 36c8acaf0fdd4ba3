#pragma once
// What the main menu's link controls do: more games (the developer's store page), rate us
// (the game's store page), the privacy policy, and sharing the game's store page. Each asks
// the connectivity test first and shows the no-network panel instead when the device is
// offline. The menu owns one and forwards its four controls to it.

#include "extras/StoreSettings.h"

#include <functional>

namespace fo {
class AppServices;
}
namespace fo::share {
class ShareSheet;
}

// The menu's connectivity test and its no-network panel.
struct ConnectivityHooks {
    std::function<bool()> isInternetAvailable;
    std::function<void()> showNoNetworkPanel;
};

class MenuLinks {
public:
    // `app` and `share` must outlive this; either may be null (each use is then logged).
    MenuLinks(fo::AppServices* app, fo::share::ShareSheet* share, StoreSettings addresses,
              ConnectivityHooks connectivity);

    void MoreGames();
    void RateUs();
    void PrivacyButton();
    // Shares the product name as title and the store's details page of this application.
    void ShareButtonClick();

private:
    void OpenWhenOnline(const std::string& address, std::string_view who);
    bool Online(std::string_view who) const;

    fo::AppServices* app_;
    fo::share::ShareSheet* share_;
    StoreSettings addresses_;
    ConnectivityHooks connectivity_;
};
