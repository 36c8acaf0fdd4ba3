#pragma once
// The primary network's app-open ad: shown at start-up and when the player returns to the
// app while the ad manager allows it. A loaded ad is valid for 4 hours on the local clock;
// after each app-open ad closes the next one is requested at once.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fo::gma {
class AppOpenAd;
}

class AdmobHandler;

class AdmobAppOpenAd : public fo::Component {
public:
    using LocalTime = std::chrono::system_clock::time_point;

    AdmobAppOpenAd();
    ~AdmobAppOpenAd() override;

    std::string appopenAdID;
    std::string appopenAdName = "AppOpen_HighECPM";
    std::shared_ptr<fo::gma::AppOpenAd> appOpenAd;
    fo::Ref<AdmobHandler> admobHandler;  // handed in by the handler at initialisation
    const std::chrono::seconds TIMEOUT;  // validity of a loaded ad
    std::optional<LocalTime> _expireTime;
    bool IsLoaded = false;  // the last load delivered an ad

    void SetupAppOpenAd(std::string adId, std::string name);
    void RequestNewAd();
    void ShowAdIfAvailable();
    void DestroyAd();
    void DestroyAppOpenAdObject();

    // From the show until the ad's close or failure to show: it covers the game.
    bool IsOnScreen() const { return onScreen_; }

    // The LocalClock service's time; the device's wall clock when there is none (logged).
    LocalTime LocalNow() const;

    std::string TypeName() const override { return "AdmobAppOpenAd"; }

private:
    void OnLoaded(std::shared_ptr<fo::gma::AppOpenAd> ad, const std::string& response);
    void AttachEvents();

    bool onScreen_ = false;
};
