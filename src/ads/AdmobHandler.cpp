/*
 * Fronts the primary network's ad components with one set of request, show and query calls.
 * Initialize must run first: it wires the components to this handler and hands them their ad unit
 * ids, after which InitAdmobMobileAds starts the SDK and its completion requests the first ads.
 * Until isInitialized is set, request calls and banner show calls only start the network.
 * Components answer by setting the IsAny…Ready flags or calling back, and their events are passed
 * on as the handler's own. For rewarded videos the rewarded interstitial comes first and the plain
 * rewarded ad is the fallback.
 */
#include "ads/AdmobHandler.h"

#include "ads/AdSettings.h"
#include "ads/AdmobAppOpen.h"
#include "ads/AdmobBanners.h"
#include "ads/AdmobFullScreen.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Log.h"
#include "platform/sdk/gma/BannerView.h"
#include "platform/sdk/gma/FullScreenAds.h"
#include "platform/sdk/gma/GmaSdk.h"

namespace {

// The network's public test ad units.
constexpr const char* kTestBannerAndroid = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestBannerIOS = "ca-app-pub-3940256099942544/2934735716";
constexpr const char* kTestAppOpenAndroid = "ca-app-pub-3940256099942544/9257395921";
constexpr const char* kTestAppOpenIOS = "ca-app-pub-3940256099942544/5575463023";
constexpr const char* kTestInterstitialAndroid = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestInterstitialIOS = "ca-app-pub-3940256099942544/4411468910";
constexpr const char* kTestRewardedInterstitialAndroid = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kTestRewardedInterstitialIOS = "ca-app-pub-3940256099942544/6978759866";
constexpr const char* kTestRewardedAndroid = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kTestRewardedIOS = "ca-app-pub-3940256099942544/1712485313";
constexpr const char* kTestNative = "ca-app-pub-3940256099942544/2247696110";

// The records of one platform, in the order the set-up hands them out.
struct PlatformIds {
    // These point into the AdSettings object instead of copying it: WriteTestAdIds writes through
    // them, and they are valid only as long as that object lives.
    AdmobAd* banner;
    AdmobAd* banner02;
    AdmobAd* bannerRect;
    AdmobAd* appOpen;
    AdmobAd* interstitial;
    AdmobAd* rewardedInterstitial;
    AdmobAd* rewarded;
};

// The list is matched to the fields by position and all fields have one type, so a swapped pair
// would compile and give a component another format's ad unit. Keep it in step with PlatformIds.
PlatformIds AndroidIds(AdSettings& s) {
    return {&s.bannerSimpleAndroid, &s.bannerSimpleAndroid02, &s.bannerRectAndroid,
            &s.appOpenAndroid,      &s.interstitialAndroid,   &s.rewardedInterstitialAndroid,
            &s.rewardedAndroid};
}

// Same positional order as AndroidIds; a new field in PlatformIds needs an entry in both
// functions.
PlatformIds IOSIds(AdSettings& s) {
    return {&s.bannerSimpleIOS, &s.bannerSimpleIOS02,       &s.bannerRectIOS, &s.appOpenIOS,
            &s.interstitialIOS, &s.rewardedInterstitialIOS, &s.rewardedIOS};
}

// Without application services the answer is Other, for which the set-up assigns no ids and writes
// no test ids.
fo::RuntimePlatform PlatformOf(fo::Engine& engine) {
    if (auto* app = engine.services().Get<fo::AppServices>()) {
        return app->Platform();
    }
    fo::Log::Error("ADMOB no application services: the running platform is unknown");
    return fo::RuntimePlatform::Other;
}

// A reference the start-up scene must set; a gap is a set-up fault of the scene.
template <typename T>
T* Required(const fo::Ref<T>& ref, const char* field) {
    // Returns null after logging, and the callers skip just that component, so one gap in the
    // scene does not stop the others. Code that treats a missing component as normal calls Get()
    // directly and logs nothing.
    T* live = ref.Get();
    if (!live) {
        fo::Log::Errorf("ADMOB AdmobHandler.{} is not set: wire it in the start-up scene", field);
    }
    return live;
}

}  // namespace

// Looks the SDK up at every call instead of keeping a pointer; null means that none is registered.
// The full-screen components go through here as well.
fo::gma::GmaSdk* AdmobHandler::FindSdk(fo::Engine& engine) {
    return engine.services().Get<fo::gma::GmaSdk>();
}

// ---- set-up ---------------------------------------------------------------------------

void AdmobHandler::Initialize(AdSettings* settings, bool testAds, int simpleBannerPos,
                              int simpleBannerPos02, int bannerRectPos) {
    // Both values are stored before SetupAdIds, which reads them to choose the ids. No ad is
    // requested here.
    settings_ = settings;
    testAds_ = testAds;
    ListenToComponents();
    SetupAdIds(simpleBannerPos, simpleBannerPos02, bannerRectPos);
}

// The components report their load results to this handler, and their news goes up as
// its own.
void AdmobHandler::ListenToComponents() {
    // Drops the subscriptions of an earlier call first, so the list holds one set however often
    // Initialize runs.
    componentNews_.clear();
    // `to` is one of this handler's own events and is captured by reference, so the relay may be
    // used only while the handler lives.
    auto relay = [this](fo::Event<>& from, fo::Event<>& to) {
        componentNews_.push_back(from.Subscribe([&to] { to.Invoke(); }));
    };
    if (AdmobAppOpenAd* a = appOpenHighECPM.Get()) {
        // Gets the back reference only: the app-open ad is the one being withheld, so it has no
        // such events to relay.
        a->admobHandler = this;
    }
    if (AdmobInterstitial* a = interstitialHighECPM.Get()) {
        // Without this reference the component still loads and shows, but its checks for a null
        // handler skip every update of the ready flag.
        a->admobHandler = this;
        relay(a->appOpenWithheld, appOpenWithheld);
        relay(a->appOpenAllowed, appOpenAllowed);
    }
    if (AdmobRewardedInterstitial* a = rewardedInterstitialHighECPM.Get()) {
        a->admobHandler = this;
        relay(a->appOpenWithheld, appOpenWithheld);
        relay(a->appOpenAllowed, appOpenAllowed);
        // Both rewarded kinds feed the same event, so listeners learn that a reward was earned but
        // not which kind paid it.
        relay(a->rewardEarned, rewardEarned);
    }
    if (AdmobRewarded* a = rewardedHighECPM.Get()) {
        a->admobHandler = this;
        relay(a->appOpenWithheld, appOpenWithheld);
        relay(a->appOpenAllowed, appOpenAllowed);
        relay(a->rewardEarned, rewardEarned);
    }
}

void AdmobHandler::SetupAdIds(int simpleBannerPos, int simpleBannerPos02, int bannerRectPos) {
    // Has to run before the ids are read below, because the components receive whatever the
    // settings hold at that moment.
    WriteTestAdIds();
    AdSettings* settings = settings_.Get();
    if (!settings) {
        fo::Log::Error("ADMOB no AdSettings handed in: no ad unit ids assigned");
        return;
    }
    // All pointers start as null. The two known platforms fill them and Other returns, so the code
    // below never reads an unfilled record.
    PlatformIds ids{};
    switch (PlatformOf(engine())) {
        case fo::RuntimePlatform::Android:
            ids = AndroidIds(*settings);
            break;
        case fo::RuntimePlatform::IPhonePlayer:
            ids = IOSIds(*settings);
            break;
        case fo::RuntimePlatform::Other:
            return;
    }
    // Ids are copied now: later changes of the settings do not reach the components.
    if (auto* b = Required(bannerHighECPM, "bannerHighECPM")) {
        b->SetupBanner(ids.banner->highECPMFloorID, "Banner_HighECPM", simpleBannerPos,
                       BannerType::SimpleBanner);
    }
    // This banner goes through the 02 variant of the set-up, matching the 02 variants that its
    // request, show and hide calls use.
    if (auto* b = Required(bannerHighECPM02, "bannerHighECPM02")) {
        b->SetupBanner02(ids.banner02->highECPMFloorID, "Banner_HighECPM02", simpleBannerPos02,
                         BannerType::SimpleBanner);
    }
    if (auto* b = Required(bannerRectHighECPM, "bannerRectHighECPM")) {
        b->SetupBanner(ids.bannerRect->highECPMFloorID, "BannerRect_HighECPM", bannerRectPos,
                       BannerType::BannerRect);
    }
    if (auto* a = Required(appOpenHighECPM, "appOpenHighECPM")) {
        a->SetupAppOpenAd(ids.appOpen->highECPMFloorID, "AppOpen_HighECPM");
    }
    if (auto* a = Required(interstitialHighECPM, "interstitialHighECPM")) {
        // The id is used at the component's next load; an ad it already holds is unaffected.
        a->interstitialAdID = ids.interstitial->highECPMFloorID;
        a->interstitialName = "Interstitial_HighECPM";
    }
    if (auto* a = Required(rewardedInterstitialHighECPM, "rewardedInterstitialHighECPM")) {
        a->rewardedAdID = ids.rewardedInterstitial->highECPMFloorID;
        a->rewardedName = "RewardedInterstitial_HighECPM";
    }
    if (auto* a = Required(rewardedHighECPM, "rewardedHighECPM")) {
        a->rewardedAdID = ids.rewarded->highECPMFloorID;
        a->rewardedName = "Rewarded_HighECPM";
    }
}

void AdmobHandler::WriteTestAdIds() {
    // With test ads off, the settings keep their own ids. With test ads on, the ids of the running
    // platform are overwritten in the settings object itself and are not restored here.
    if (!testAds_) {
        return;
    }
    AdSettings* settings = settings_.Get();
    if (!settings) {
        fo::Log::Error("ADMOB no AdSettings handed in: test ids not written");
        return;
    }
    const fo::RuntimePlatform platform = PlatformOf(engine());
    // There is no test set for other platforms; stopping here also keeps the two-way choices below
    // from treating them as iOS.
    if (platform == fo::RuntimePlatform::Other) {
        return;
    }
    const bool android = platform == fo::RuntimePlatform::Android;
    // In place, so the manager's native-ad requests use the test unit too.
    const PlatformIds ids = android ? AndroidIds(*settings) : IOSIds(*settings);
    // Both simple banners and the rectangle share the platform's one test banner unit.
    ids.banner->highECPMFloorID = android ? kTestBannerAndroid : kTestBannerIOS;
    ids.banner02->highECPMFloorID = android ? kTestBannerAndroid : kTestBannerIOS;
    ids.bannerRect->highECPMFloorID = android ? kTestBannerAndroid : kTestBannerIOS;
    ids.appOpen->highECPMFloorID = android ? kTestAppOpenAndroid : kTestAppOpenIOS;
    ids.interstitial->highECPMFloorID = android ? kTestInterstitialAndroid : kTestInterstitialIOS;
    ids.rewardedInterstitial->highECPMFloorID =
        android ? kTestRewardedInterstitialAndroid : kTestRewardedInterstitialIOS;
    ids.rewarded->highECPMFloorID = android ? kTestRewardedAndroid : kTestRewardedIOS;
    // One native test unit serves both platforms, so there is no choice to make here.
    settings->NativeAdanceID = kTestNative;
}

void AdmobHandler::InitAdmobMobileAds(bool requestInterstitial, bool requestRewarded) {
    // The flag is set by the completion, not by this call, so a second call made before the answer
    // still goes on to the SDK.
    if (isInitialized) {
        return;
    }
    fo::gma::GmaSdk* sdk = FindSdk(engine());
    if (!sdk) {
        fo::Log::Error("ADMOB no primary ads SDK is provided: ads stay off");
        return;
    }
    // Any ad request starts the network; the ad manager asks for none before consent
    // allows ad requests.
    // Every call before the first completion asks again; each completion runs the steps.
    admob::MainThreadHop<AdmobHandler> hop(*this);
    // The two request flags travel with the completion and decide which full-screen ad is loaded
    // first. The handler is reached through the hop, not through a captured `this`.
    sdk->Initialize().OnCompletion([hop, requestInterstitial, requestRewarded](const auto& future) {
        const auto* status = future.Result();
        // A completion without a status yields an empty text and the start-up steps still run; the
        // text is only logged.
        std::string text = status ? status->ToString() : std::string();
        hop.Post(
            [text = std::move(text), requestInterstitial, requestRewarded](AdmobHandler& self) {
                self.CompleteInitialization(text, requestInterstitial, requestRewarded);
            });
    });
}

void AdmobHandler::CompleteInitialization(const std::string& status, bool requestInterstitial,
                                          bool requestRewarded) {
    fo::Log::Infof("ADMOB Initialized: {}", status);
    // Must come before the requests below: each of them checks this flag and, finding it false,
    // would start the initialisation again instead of loading.
    isInitialized = true;
    // Looked up afresh because this runs some time after InitAdmobMobileAds; if it is missing,
    // only this setting is skipped.
    if (fo::gma::GmaSdk* sdk = FindSdk(engine())) {
        sdk->SetIOSAppPauseOnBackground(true);
    }
    RequestNewAppOpenAd();
    RequestNewBannerSimple();
    RequestNewBannerSimple02();
    RequestNewBannerRect();
    // Never both: the start-up call (true, true) loads no rewarded ad.
    if (requestInterstitial) {
        // Banner requests pass (true, false) and end here. RequestNewRewardedAd passes (false,
        // true) and takes the other branch, while the banner show calls and the app-open request
        // pass (false, false) and load neither.
        RequestNewInterstitial();
    } else if (requestRewarded) {
        RequestNewRewardedAd();
    }
}

// ---- banners --------------------------------------------------------------------------

void AdmobHandler::RequestNewBannerSimple() {
    // The request is not lost by returning: CompleteInitialization asks for every banner itself
    // once the network is up.
    if (!isInitialized) {
        InitAdmobMobileAds(true, false);
        return;
    }
    // Hiding first takes the old banner off the screen before it is replaced. This also raises
    // simpleBannersHidden, so each request reaches its listeners too.
    HideAllSimpleBanners();
    if (auto* b = Required(bannerHighECPM, "bannerHighECPM")) {
        b->RequestNewBanner();
    }
}

void AdmobHandler::HideAllSimpleBanners() {
    if (auto* b = Required(bannerHighECPM, "bannerHighECPM")) {
        b->HideBanner();
    }
    // Raised even when the banner component is missing or was not visible, so listeners must
    // accept it without a banner having been shown before.
    simpleBannersHidden.Invoke();
}

// Shows a banner only if one is loaded already. Otherwise the call turns into a start of the
// network or a new request, and the caller has to call again later.
void AdmobHandler::ShowSimpleBanner() {
    if (!isInitialized) {
        InitAdmobMobileAds(false, false);
        return;
    }
    if (AdmobBanner* b = bannerHighECPM.Get(); b && b->isBannerLoaded) {
        b->ShowBanner();
    } else {
        RequestNewBannerSimple();  // shown by the next show call once loaded
    }
}

// A missing component counts as not loaded, and no error is logged.
bool AdmobHandler::IsSimpleBannerLoaded() const {
    const AdmobBanner* b = bannerHighECPM.Get();
    return b && b->isBannerLoaded;
}

void AdmobHandler::RequestNewBannerSimple02() {
    if (!isInitialized) {
        InitAdmobMobileAds(true, false);
        return;
    }
    if (auto* b = Required(bannerHighECPM02, "bannerHighECPM02")) {
        // Unlike the first simple banner, this one is hidden without raising simpleBannersHidden.
        b->HideBanner02();
        b->RequestNewBanner02();
    }
}

void AdmobHandler::HideAllSimpleBanners02() {
    if (auto* b = Required(bannerHighECPM02, "bannerHighECPM02")) {
        b->HideBanner02();
    }
}

void AdmobHandler::ShowSimpleBanner02() {
    if (!isInitialized) {
        InitAdmobMobileAds(false, false);
        return;
    }
    // Tests isBannerLoaded02, not isBannerLoaded: the second banner keeps its state in separate
    // members of the same class.
    if (AdmobBanner* b = bannerHighECPM02.Get(); b && b->isBannerLoaded02) {
        b->ShowBanner02();
    } else {
        RequestNewBannerSimple02();
    }
}

void AdmobHandler::RequestNewBannerRect() {
    if (!isInitialized) {
        InitAdmobMobileAds(true, false);
        return;
    }
    // The rectangle uses the same component calls as the first simple banner; only the type given
    // at set-up differs.
    if (auto* b = Required(bannerRectHighECPM, "bannerRectHighECPM")) {
        b->HideBanner();
        b->RequestNewBanner();
    }
}

void AdmobHandler::HideAllBannerRects() {
    if (auto* b = Required(bannerRectHighECPM, "bannerRectHighECPM")) {
        b->HideBanner();
    }
}

void AdmobHandler::ShowBannerRect() {
    if (!isInitialized) {
        InitAdmobMobileAds(false, false);
        return;
    }
    // Same rule as for the simple banners: a banner that is not loaded is requested now and shown
    // by a later call.
    if (AdmobBanner* b = bannerRectHighECPM.Get(); b && b->isBannerLoaded) {
        b->ShowBanner();
    } else {
        RequestNewBannerRect();
    }
}

bool AdmobHandler::IsSimpleBannerShowing() const {
    const AdmobBanner* b = bannerHighECPM.Get();
    // The view is checked before it is asked, so the answer is false as long as no view exists.
    return b && b->bannerView && b->bannerView->IsShowing();
}

bool AdmobHandler::IsSimpleBanner02Showing() const {
    const AdmobBanner* b = bannerHighECPM02.Get();
    // Reads bannerView02, the view that belongs to the 02 calls; bannerView would describe the
    // other set of members.
    return b && b->bannerView02 && b->bannerView02->IsShowing();
}

bool AdmobHandler::IsBannerRectShowing() const {
    const AdmobBanner* b = bannerRectHighECPM.Get();
    return b && b->bannerView && b->bannerView->IsShowing();
}

// ---- interstitial ---------------------------------------------------------------------

void AdmobHandler::RequestNewInterstitial() {
    if (!isInitialized) {
        InitAdmobMobileAds(true, false);
        return;
    }
    // A ready ad is kept, because the component's RequestNewAd would destroy it before loading
    // another. Repeated requests are therefore cheap.
    if (IsAnyInterstitialAdReady) {
        return;
    }
    IsAnyInterstitialAdReady = false;
    if (auto* a = Required(interstitialHighECPM, "interstitialHighECPM")) {
        a->RequestNewAd();
    }
}

// The flag is cleared before the attempt, so even a failed show lets the next
// RequestNewInterstitial through. The result is true only if the component handed its ad to the
// SDK.
bool AdmobHandler::ShowInterstitial() {
    fo::Log::Info("Showing interstitial ad xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.");
    if (!IsAnyInterstitialAdReady) {
        return false;
    }
    // Consumed from here on: the next request loads a fresh ad.
    IsAnyInterstitialAdReady = false;
    AdmobInterstitial* a = interstitialHighECPM.Get();
    return a && a->ShowAd();
}

// ---- rewarded videos ------------------------------------------------------------------

void AdmobHandler::RequestNewRewardedAd() {
    if (!isInitialized) {
        InitAdmobMobileAds(false, true);
        return;
    }
    // There is no early return for a ready ad, unlike the interstitial: a held rewarded
    // interstitial that is not on screen is destroyed and loaded anew, and the flag stays false
    // until an answer arrives.
    IsAnyRewardedAdReady = false;
    if (auto* a = Required(rewardedInterstitialHighECPM, "rewardedInterstitialHighECPM")) {
        a->RequestNewAd();
    }
}

void AdmobHandler::AfterRewardedInterstitialLoadCallback(
    AdmobRewardedInterstitial* admobRewardedInterstitial, bool isLoaded) {
    // The flag is set for whichever component reports, but the fallback below starts only for a
    // failure of this handler's own rewarded interstitial.
    IsAnyRewardedAdReady = isLoaded;
    if (isLoaded || admobRewardedInterstitial != rewardedInterstitialHighECPM.Get()) {
        return;
    }
    // The plain rewarded ad is the fallback, loaded only after this failure.
    if (auto* a = Required(rewardedHighECPM, "rewardedHighECPM")) {
        a->RequestNewAd();
    }
}

// Does not consult IsAnyRewardedAdReady: each component checks its own ad. If the rewarded
// interstitial refuses, the plain rewarded ad gets its turn, and false means that neither could be
// shown.
bool AdmobHandler::ShowRewardedAd() {
    if (AdmobRewardedInterstitial* a = rewardedInterstitialHighECPM.Get(); a && a->ShowAd()) {
        return true;
    }
    AdmobRewarded* b = rewardedHighECPM.Get();
    return b && b->ShowAd();
}

// Covers the three formats that withhold the app-open ad, from just before Show until the show
// ends; the app-open ad has its own query.
bool AdmobHandler::IsFullScreenShowing() const {
    const AdmobInterstitial* i = interstitialHighECPM.Get();
    const AdmobRewardedInterstitial* ri = rewardedInterstitialHighECPM.Get();
    const AdmobRewarded* r = rewardedHighECPM.Get();
    return (i && i->IsOnScreen()) || (ri && ri->IsOnScreen()) || (r && r->IsOnScreen());
}

bool AdmobHandler::IsAppOpenShowing() const {
    const AdmobAppOpenAd* appOpen = appOpenHighECPM.Get();
    return appOpen && appOpen->IsOnScreen();
}

// Asks the ads themselves instead of the flag, because the components use the answer to set that
// flag after a show. Either kind is enough.
bool AdmobHandler::HasShowableRewardedAd() const {
    const AdmobRewardedInterstitial* a = rewardedInterstitialHighECPM.Get();
    const AdmobRewarded* b = rewardedHighECPM.Get();
    const bool first = a && a->rewardedInterstitialAd && a->rewardedInterstitialAd->CanShowAd();
    return first || (b && b->IsAdAvailable());
}

// ---- app-open -------------------------------------------------------------------------

void AdmobHandler::RequestNewAppOpenAd() {
    if (!isInitialized) {
        InitAdmobMobileAds(false, false);
        return;
    }
    // Cleared until the component reports its result through AfterAppOpenLoadCallback.
    IsAnyAppOpenAdReady = false;
    if (auto* a = Required(appOpenHighECPM, "appOpenHighECPM")) {
        a->RequestNewAd();
    }
}

// The flag is cleared even when nothing is loaded, so after this call it stays false until a new
// load reports.
void AdmobHandler::ShowAppOpenAd() {
    IsAnyAppOpenAdReady = false;
    if (AdmobAppOpenAd* a = appOpenHighECPM.Get(); a && a->IsLoaded) {
        a->ShowAdIfAvailable();
    }
}

void AdmobHandler::AfterAppOpenLoadCallback(AdmobAppOpenAd* /*admobAppOpenAd*/, bool isLoaded) {
    IsAnyAppOpenAdReady = isLoaded;
}

// ---- teardown -------------------------------------------------------------------------

void AdmobHandler::DestroyAllAdObjects() {
    // Uses Get() instead of Required, so a component that is missing at teardown is skipped
    // without an error. The loop goes over pointers to the references, which avoids copying them.
    for (const auto* ref : {&bannerHighECPM, &bannerHighECPM02, &bannerRectHighECPM}) {
        if (AdmobBanner* b = ref->Get()) {
            b->DestroyBannerAdObject();
        }
    }
    if (AdmobAppOpenAd* a = appOpenHighECPM.Get()) {
        a->DestroyAppOpenAdObject();
    }
    // For the interstitial and rewarded interstitial this also drops answers still on their way.
    // The components themselves stay, so a later request can load again.
    if (AdmobInterstitial* a = interstitialHighECPM.Get()) {
        a->DestroyInterstitialAdObject();
    }
    if (AdmobRewardedInterstitial* a = rewardedInterstitialHighECPM.Get()) {
        a->DestroyRewardedInterstitialAdObject();
    }
    // The plain rewarded ad keeps its ad object.
}
