#pragma once
// Banner views of the primary network. One component drives two independent banner sets:
// set 1 (fields without suffix) and set 2 (fields ending in 02). A banner always loads
// hidden and shows only when the game asks. The handler reads the loaded flags to choose
// between showing and requesting. Main thread only: the view's loaded, load-failed and
// closed events are handed to the engine's dispatcher before they change a flag.

#include "ads/AdTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/gma/AdTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fo::gma {
class BannerView;
}

class AdmobHandler;

class AdmobBanner : public fo::Component {
public:
    AdmobBanner();
    ~AdmobBanner() override;

    std::unique_ptr<fo::gma::BannerView> bannerView;
    std::unique_ptr<fo::gma::BannerView> bannerView02;
    std::string bannerAdID;
    std::string bannerName;
    bool isBannerLoaded = false;
    bool isBannerShowing = false;  // the last call on set 1 was a show
    int bannerPosition = 0;        // position code 1-6
    BannerType bannerType = BannerType::SimpleBanner;
    std::string bannerAdID02;
    std::string bannerName02;
    bool isBannerLoaded02 = false;
    bool isBannerShowing02 = false;
    int bannerPosition02 = 0;
    BannerType bannerType02 = BannerType::SimpleBanner;
    // The SDK's top until a valid position code has been translated.
    fo::gma::AdPosition adpos = fo::gma::AdPosition::kTop;
    fo::gma::AdPosition adpos02 = fo::gma::AdPosition::kTop;

    void SetupBanner(std::string adId, std::string name, int bannerPos, BannerType bannerType);
    void SetupBanner02(std::string adId, std::string name, int bannerPos, BannerType bannerType);
    void RequestNewBanner();
    void RequestNewBanner02();
    void ShowBanner();
    void ShowBanner02();
    void HideBanner();
    void HideBanner02();
    void DestroyAd1();
    void DestroyAd2();
    void LogResponseInfo1() const;
    void LogResponseInfo2() const;
    void DestroyBannerAdObject();

    // Code 1-6 to the SDK's position; nothing for any other code.
    static bool TranslatePosition(int code, fo::gma::AdPosition& out);

    std::string TypeName() const override { return "AdmobBanner"; }

private:
    struct Set;
    Set SetOf(bool second);
    void Show(const Set& set);
    void Hide(const Set& set);
    void Destroy(const Set& set);
    void Request(const Set& set, bool second);
    void AttachEvents(fo::gma::BannerView& view, bool second, std::uint64_t generation);

    // Each new view of a set gets the next number, so a late event of a replaced view
    // cannot mark the new one loaded.
    std::uint64_t generation1_ = 0;
    std::uint64_t generation2_ = 0;
};
