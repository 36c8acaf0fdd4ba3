/*
 * Runs two independent banner sets through one group of private routines. A public call picks its
 * set with SetOf, which bundles references to that set's fields, and Request, Show, Hide or
 * Destroy then works on the bundle. The setup calls just store values, so they must come before
 * the request that builds a view from them. Each request replaces the view and raises the set's
 * generation, which its events carry so that late ones can be told apart.
 */
#include "ads/AdmobBanners.h"

#include "ads/AdmobHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/gma/BannerView.h"
#include "platform/sdk/gma/GmaSdk.h"

#include <array>

// One banner set's fields, so both sets share the code.
struct AdmobBanner::Set {
    // Refers to the component's own pointer, so Request can replace the view and Destroy can clear
    // it through the bundle.
    std::unique_ptr<fo::gma::BannerView>& view;
    const std::string& adId;
    const std::string& name;
    bool& loaded;
    bool& showing;
    int position;
    BannerType type;
    fo::gma::AdPosition& adpos;
    std::uint64_t& generation;
};

// Both are defined here because unique_ptr needs the complete BannerView to delete it, and the
// header has just a forward declaration.
AdmobBanner::AdmobBanner() = default;
AdmobBanner::~AdmobBanner() = default;  // the views are destroyed with their owner

// The braces fill Set in declaration order, so a new field goes at the same place in both lists.
// The two flags have the same type, and swapping them would still compile.
AdmobBanner::Set AdmobBanner::SetOf(bool second) {
    if (second) {
        return {bannerView02,     bannerAdID02, bannerName02, isBannerLoaded02, isBannerShowing02,
                bannerPosition02, bannerType02, adpos02,      generation2_};
    }
    return {bannerView,     bannerAdID, bannerName, isBannerLoaded, isBannerShowing,
            bannerPosition, bannerType, adpos,      generation1_};
}

bool AdmobBanner::TranslatePosition(int code, fo::gma::AdPosition& out) {
    using P = fo::gma::AdPosition;
    // Bottom, Top, BottomLeft, BottomRight, TopLeft, TopRight.
    constexpr std::array kByCode{P::kBottom,      P::kTop,     P::kBottomLeft,
                                 P::kBottomRight, P::kTopLeft, P::kTopRight};
    // Codes start at 1 while BannersPosition starts at 0: code 3 reads index 2, BottomLeft. Code
    // 0, the fields' default, and code 7 are refused and leave out unchanged.
    if (code < 1 || code > static_cast<int>(kByCode.size())) {
        return false;
    }
    out = kByCode[static_cast<std::size_t>(code - 1)];
    return true;
}

void AdmobBanner::SetupBanner(std::string adId, std::string name, int bannerPos, BannerType type) {
    bannerAdID = std::move(adId);
    bannerName = std::move(name);
    bannerPosition = bannerPos;
    bannerType = type;
}

void AdmobBanner::SetupBanner02(std::string adId, std::string name, int bannerPos,
                                BannerType type) {
    bannerAdID02 = std::move(adId);
    bannerName02 = std::move(name);
    bannerPosition02 = bannerPos;
    bannerType02 = type;
}

void AdmobBanner::RequestNewBanner() {
    Request(SetOf(false), false);
}
void AdmobBanner::RequestNewBanner02() {
    Request(SetOf(true), true);
}

// BannerRect gives the medium rectangle in both sets. A SimpleBanner is full-width adaptive in set
// 1 and the standard banner size in set 2.
void AdmobBanner::Request(const Set& set, bool second) {
    fo::gma::GmaSdk* sdk = AdmobHandler::FindSdk(engine());
    if (!sdk) {
        fo::Log::Errorf("ADMOB {}: no primary ads SDK is provided", set.name);
        return;
    }
    Destroy(set);
    TranslatePosition(set.position, set.adpos);  // an unknown code keeps the last position
    // Set 2 never uses the adaptive size.
    const fo::gma::AdSize size =
        set.type == BannerType::BannerRect ? fo::gma::AdSize::kMediumRectangle
        : second
            ? fo::gma::AdSize::kBanner
            : sdk->GetCurrentOrientationAnchoredAdaptiveBannerAdSize(fo::gma::GmaSdk::kFullWidth);
    set.view = std::make_unique<fo::gma::BannerView>(*sdk, set.adId, size, set.adpos);
    // Events are attached before LoadAd so that no early answer is missed. The counter rises
    // first: the first view gets 1 and its replacement 2, so an event tagged 1 no longer matches.
    AttachEvents(*set.view, second, ++set.generation);
    fo::Log::Info("Loading banner ad.");
    set.view->LoadAd(fo::gma::AdRequest{});
    set.view->Hide();  // loads hidden; visible only when the game asks
}

void AdmobBanner::AttachEvents(fo::gma::BannerView& view, bool second, std::uint64_t generation) {
    const admob::MainThreadHop<AdmobBanner> hop(*this);
    // Main-thread steps apply only while the view that raised them is still the set's.
    auto onCurrent = [hop, second, generation](std::function<void(AdmobBanner&, const Set&)> step) {
        hop.Post([second, generation, step = std::move(step)](AdmobBanner& self) {
            // Looked up when the step runs, not when the event fires, so a view replaced in
            // between is noticed.
            const Set set = self.SetOf(second);
            if (set.generation == generation) {
                step(self, set);
            }
        });
    };
    fo::gma::BannerViewEvents events;
    events.onLoaded = [onCurrent] {
        onCurrent([](AdmobBanner&, const Set& set) {
            fo::Log::Info("ADMOB " + set.name + " Loaded");
            set.loaded = true;
        });
    };
    // Clearing both flags lets the handler see that this set has nothing to show.
    events.onLoadFailed = [onCurrent](const fo::gma::AdError&) {
        onCurrent([](AdmobBanner&, const Set& set) {
            set.loaded = false;
            set.showing = false;
        });
    };
    // The amount is logged in millionths of the currency unit: 2500 stands for 0.0025. This event
    // and the next three touch no field, so they need no move to the main thread.
    events.onPaid = [](const fo::gma::AdValue& value) {
        fo::Log::Infof("Banner view paid {} {}.", value.valueMicros, value.currencyCode);
    };
    events.onImpression = [] { fo::Log::Info("Banner view recorded an impression."); };
    events.onClicked = [] { fo::Log::Info("Banner view was clicked."); };
    events.onOpened = [] { fo::Log::Info("Banner view full screen content opened."); };
    // Back from the ad's page: the view counts as used, so the next show requests afresh.
    events.onClosed = [onCurrent] {
        onCurrent([](AdmobBanner&, const Set& set) {
            fo::Log::Info("ADMOB " + set.name + " Closed");
            set.loaded = false;
            set.showing = false;
        });
    };
    view.SetEvents(std::move(events));
}

void AdmobBanner::ShowBanner() {
    Show(SetOf(false));
}
void AdmobBanner::ShowBanner02() {
    Show(SetOf(true));
}
void AdmobBanner::HideBanner() {
    Hide(SetOf(false));
}
void AdmobBanner::HideBanner02() {
    Hide(SetOf(true));
}
void AdmobBanner::DestroyAd1() {
    Destroy(SetOf(false));
}
void AdmobBanner::DestroyAd2() {
    Destroy(SetOf(true));
}

// The loaded flag is not tested here: showing records that the game wants the banner visible, even
// while it is still loading. Without a view nothing changes and no request is made.
void AdmobBanner::Show(const Set& set) {
    if (!set.view) {
        return;
    }
    set.showing = true;
    fo::Log::Info("ADMOB " + set.name + " called for showing!");
    set.view->Show();
}

void AdmobBanner::Hide(const Set& set) {
    if (!set.view) {
        return;
    }
    set.showing = false;
    set.view->Hide();
    fo::Log::Info("ADMOB " + set.name + " called for hiding!");
}

// An empty set is left alone, which lets Request call this before the first view exists. The SDK
// view is destroyed before its owner lets go of it.
void AdmobBanner::Destroy(const Set& set) {
    if (!set.view) {
        return;
    }
    fo::Log::Info("Destroying banner view.");
    set.view->Destroy();
    set.view.reset();
}

void AdmobBanner::LogResponseInfo1() const {
    if (bannerView) {
        if (const std::string info = bannerView->GetResponseInfo().ToString(); !info.empty()) {
            fo::Log::Info(info);
        }
    }
}

void AdmobBanner::LogResponseInfo2() const {
    if (bannerView02) {
        if (const std::string info = bannerView02->GetResponseInfo().ToString(); !info.empty()) {
            fo::Log::Info(info);
        }
    }
}

void AdmobBanner::DestroyBannerAdObject() {
    // The views stay with the SDK; only the flags say the set is gone.
    if (bannerView) {
        // bannerView stays set, so the next RequestNewBanner still finds the old view and destroys
        // it.
        isBannerLoaded = false;
        isBannerShowing = false;
    }
}
