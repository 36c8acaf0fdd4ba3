#include "ads/AdManager.h"

#include "ads/AdSettings.h"
#include "ads/AdmobHandler.h"
#include "ads/ConsentController.h"
#include "ads/UnityAdsHandler.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/consent/ConsentInfo.h"
#include "platform/sdk/gma/GmaSdk.h"
#include "platform/sdk/gma/NativeAd.h"
#include "platform/sdk/unityads/UnityAds.h"

#include <ctime>
#include <utility>

std::optional<BannerSlot> ParseBannerSlot(std::string_view name) {
    if (name == "slot1") {
        return BannerSlot::Slot1;
    }
    if (name == "slot2") {
        return BannerSlot::Slot2;
    }
    if (name == "rect") {
        return BannerSlot::Rect;
    }
    if (name == "unity") {
        return BannerSlot::Unity;
    }
    return std::nullopt;
}

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// ---- creation, first frame, teardown --------------------------------------------------

// Replaces the singleton base's creation step: other instances are not removed.
void AdManager::Awake() {
    wallAtCreation_ = std::chrono::system_clock::now();
    clockAtCreation_ = engine().clock().Now();
    engine().DontDestroyOnLoad(&gameObject());
    if (adLoadingCanvas) {
        adLoadingCanvas->SetActive(false);
    }
    if (closeButton) {
        closeButton->SetActive(false);
    }
    InitializeNetworks();
    BuildReleaseDate();
    if (auto* app = engine().services().Get<fo::AppServices>()) {
        app->SetKeepScreenAwake(true);
    } else {
        fo::Log::Error("AdManager: no application services, the screen may sleep");
    }
}

void AdManager::InitializeNetworks() {
    admobHandler = gameObject().GetComponentInChildren<AdmobHandler>();
    unityAdsHandler = gameObject().GetComponentInChildren<UnityAdsHandler>();
    if (!admobHandler || !unityAdsHandler) {
        fo::Log::Error("Admob, Unity or Chartboost Ad Handler/Manager is missing!");
        return;
    }
    admobHandler->Initialize(PositionBannerSimpleInteger(), PositionBannerSimpleInteger02(),
                             PositionBannerRectInteger());
    unityAdsHandler->InitUnityAds();
}

void AdManager::BuildReleaseDate() {
    using namespace std::chrono;
    releaseDateValid_ = Month > 0 && Day > 0 &&
                        year_month_day{year(Year), month(static_cast<unsigned>(Month)),
                                       day(static_cast<unsigned>(Day))}
                            .ok();
    if (!releaseDateValid_) {
        fo::Log::Errorf(
            "AdManager release date {}-{}-{} (Year-Month-Day) is not a calendar date: the "
            "rectangle banner stays off until it is fixed in content/ads.json",
            Year, Month, Day);
        return;
    }
    std::tm local{};
    local.tm_year = Year - 1900;
    local.tm_mon = Month - 1;
    local.tm_mday = Day;
    local.tm_isdst = -1;  // midnight as the device's zone has it on that day
    releaseDate = system_clock::from_time_t(std::mktime(&local));
}

void AdManager::Start() {
    if (NativeAdCanvas) {
        NativeAdCanvas->SetActive(true);
    }
    for (const auto* panel :
         {&NativeAdvance_Small, &NativeAdvance_Med, &NativeAdvance_Large, &adLoadingCanvas}) {
        if (fo::GameObject* object = panel->Get()) {
            object->SetActive(false);
        }
    }
    if (fo::gma::GmaSdk* gma = AdmobHandler::FindSdk(engine())) {
        gma->SetIOSAppPauseOnBackground(true);
        gma->SetRaiseAdEventsOnMainThread(true);
    } else {
        fo::Log::Error("AdManager: no primary ads SDK is provided");
    }
    // Consent stored by an earlier launch lets the network start before gathering ends.
    if (ConsentAllowsAds()) {
        if (admobHandler) {
            admobHandler->InitAdmobMobileAds(true, true);
        }
        StartMainMenuTimeline("the first frame");
    }
    InitializeGoogleMobileAdsConsent();
}

void AdManager::OnDisable() {
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->HideAllSimpleBanners();
        admob->HideAllBannerRects();
    }
}

void AdManager::OnDestroy() {
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->DestroyAllAdObjects();
    }
    // A loader that goes raises nothing more, so no load can reach this object later.
    for (auto& loader : nativeLoaders_) {
        loader.reset();
    }
}

AdManager::LocalTime AdManager::LocalNow() const {
    if (localClock_) {
        return localClock_();
    }
    const double elapsed = engine().clock().Now() - clockAtCreation_;
    return wallAtCreation_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 std::chrono::duration<double>(elapsed));
}

// ---- consent and the start-up timeline ------------------------------------------------

void AdManager::InitializeGoogleMobileAdsConsent() {
    fo::Log::Info("Google Mobile Ads gathering consent.");
    ConsentController* controller = _consentController.Get();
    if (!controller) {
        fo::Log::Error(
            "AdManager._consentController is not set: wire the consent component in the "
            "start-up scene");
        OnConsentGathered("No consent controller in the start-up scene.");
        return;
    }
    fo::Ref<AdManager> self(this);
    controller->GatherConsent([self](const std::optional<std::string>& error) {
        if (AdManager* manager = self.Get()) {
            manager->OnConsentGathered(error);
        }
    });
}

void AdManager::OnConsentGathered(const std::optional<std::string>& error) {
    if (error) {
        fo::Log::Error("Failed to gather consent with error: " + *error);
        StartMainMenuTimeline("the consent error");
    } else {
        fo::Log::Info("Google Mobile Ads consent updated.");
    }
    if (ConsentAllowsAds()) {
        if (admobHandler) {
            admobHandler->InitAdmobMobileAds(true, true);
        }
        StartMainMenuTimeline("the consent callback");
    } else if (!error) {
        // Declined: no ads, but the player must still reach the menu.
        StartMainMenuTimeline("the consent callback without consent");
    }
}

bool AdManager::ConsentAllowsAds() const {
    const fo::ump::ConsentInfo* consent = ConsentController::FindSdk(engine());
    if (!consent) {
        return false;
    }
    const auto status = consent->GetConsentStatus();
    return status == fo::ump::ConsentStatus::Obtained ||
           status == fo::ump::ConsentStatus::NotRequired;
}

// Once per launch: a second timeline would load the menu again under the player.
void AdManager::StartMainMenuTimeline(const char* from) {
    if (mainMenuTimelineStarted_) {
        fo::Log::Infof(
            "WaitToLoadMainMenu already started this launch; the start from {} is "
            "ignored",
            from);
        return;
    }
    mainMenuTimelineStarted_ = true;
    StartRoutine(WaitToLoadMainMenu());
}

// Real time throughout: the timeline goes on while the time scale is 0.
fo::Routine AdManager::WaitToLoadMainMenu() {
    co_await fo::WaitForSecondsRealtime(1.0);
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->RequestNewAppOpenAd();
    }
    co_await fo::WaitForSecondsRealtime(9.0);
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->ShowAppOpenAd();
    }
    co_await fo::WaitForSecondsRealtime(0.5);
    engine().LoadScene(MenuSceneName);
}

// ---- banners --------------------------------------------------------------------------

// Bounded, so a run that never reads the record does not grow it without end.
void AdManager::Record(const char* call) {
    constexpr std::size_t kCallRecordLimit = 512;
    if (calls_.size() >= kCallRecordLimit) {
        calls_.erase(calls_.begin());
    }
    calls_.emplace_back(call);
}

std::vector<std::string> AdManager::TakeCallRecord() {
    return std::exchange(calls_, {});
}

void AdManager::ShowBanner() {
    Record("ShowBanner");
    isShowingBanner = true;
    if (admobHandler) {
        admobHandler->ShowSimpleBanner();
    }
}

void AdManager::HideBanner() {
    Record("HideBanner");
    isShowingBanner = false;
    if (admobHandler) {
        admobHandler->HideAllSimpleBanners();
    }
}

void AdManager::ShowBanner02() {
    Record("ShowBanner02");
    isShowingBanner02 = true;
    if (admobHandler) {
        admobHandler->ShowSimpleBanner02();
    }
}

void AdManager::HideBanner02() {
    Record("HideBanner02");
    isShowingBanner02 = false;
    if (admobHandler) {
        admobHandler->HideAllSimpleBanners02();
    }
}

void AdManager::ShowAdmobBannerRectangle() {
    Record("ShowAdmobBannerRectangle");
    if (!ShowAdsForTimeCheck()) {
        return;
    }
    isShowingBannerRect = true;
    if (admobHandler) {
        admobHandler->ShowBannerRect();
    }
}

void AdManager::HideAdmobBannerRectangle() {
    Record("HideAdmobBannerRectangle");
    if (!ShowAdsForTimeCheck()) {
        return;
    }
    isShowingBannerRect = false;
    if (admobHandler) {
        admobHandler->HideAllBannerRects();
    }
}

void AdManager::HideBannersForAppopen() {
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->HideAllSimpleBanners();
        admob->HideAllSimpleBanners02();
        admob->HideAllBannerRects();
    }
}

void AdManager::ShowBannerSimpleAdmob(bool show) {
    if (AdmobHandler* admob = admobHandler.Get()) {
        show ? admob->ShowSimpleBanner() : admob->HideAllSimpleBanners();
    }
}

void AdManager::ShowBannerUnity(bool show) {
    if (UnityAdsHandler* unity = unityAdsHandler.Get()) {
        show ? unity->ShowBanner() : unity->HideBanner();
    }
}

void AdManager::ShowBannerRectAdmob(bool show) {
    if (AdmobHandler* admob = admobHandler.Get()) {
        show ? admob->ShowBannerRect() : admob->HideAllBannerRects();
    }
}

void AdManager::HideAllBanners() {
    Record("HideAllBanners");
    ShowBannerSimpleAdmob(false);
    ShowBannerUnity(false);
}

void AdManager::HideAllBannerRects() {
    Record("HideAllBannerRects");
    ShowBannerRectAdmob(false);
}

void AdManager::RequestUnityBanner() {
    Record("RequestUnityBanner");
    if (unityAdsHandler) {
        unityAdsHandler->RequestNewBanner();
    }
}

int AdManager::PositionCode(BannersPosition position, int& store) {
    switch (position) {
        case BannersPosition::Bottom:
            return store = 1;
        case BannersPosition::Top:
            return store = 2;
        case BannersPosition::BottomLeft:
            return store = 3;
        case BannersPosition::BottomRight:
            return store = 4;
        case BannersPosition::TopLeft:
            return store = 5;
        case BannersPosition::TopRight:
            return store = 6;
    }
    return store;  // not a position: the code computed last stands
}

int AdManager::PositionBannerSimpleInteger() {
    return settings ? PositionCode(settings->bannerSimplePosition, caseSwitchInteger)
                    : caseSwitchInteger;
}

int AdManager::PositionBannerSimpleInteger02() {
    return settings ? PositionCode(settings->bannerSimplePosition02, caseSwitchInteger02)
                    : caseSwitchInteger02;
}

int AdManager::PositionBannerRectInteger() {
    return settings ? PositionCode(settings->bannerRectPosition, caseSwitchInteger)
                    : caseSwitchInteger;
}

bool AdManager::ShowAdsForTimeCheck() const {
    return releaseDateValid_ && releaseDate <= LocalNow();
}

bool AdManager::IsBannerShowing(BannerSlot slot) const {
    const AdmobHandler* admob = admobHandler.Get();
    switch (slot) {
        case BannerSlot::Slot1:
            return admob && admob->IsSimpleBannerShowing();
        case BannerSlot::Slot2:
            return admob && admob->IsSimpleBanner02Showing();
        case BannerSlot::Rect:
            return admob && admob->IsBannerRectShowing();
        case BannerSlot::Unity: {
            const fo::unityads::UnityAds* unity = UnityAdsHandler::FindSdk(engine());
            return unity && unity->Banner().IsShowing();
        }
    }
    return false;
}

// ---- full-screen ads ------------------------------------------------------------------

void AdManager::RequestInterstitial() {
    Record("RequestInterstitial");
    RequestBothInterstitials();
}

void AdManager::RequestBothInterstitials() {
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->RequestNewInterstitial();
    }
    if (UnityAdsHandler* unity = unityAdsHandler.Get()) {
        unity->RequestNewInterstitial();
    }
}

void AdManager::RequestInterstitialDelayed(float delayTime) {
    Record("RequestInterstitialDelayed");
    Invoke(
        "RequestInterstitial", [this] { RequestBothInterstitials(); }, delayTime);
}

void AdManager::ExecuteSequence_Interstitial(int sequenceNo) {
    Record("ExecuteSequence_Interstitial");
    StartRoutine(ShowInterstitial_SeperateThread(sequenceNo));
}

void AdManager::ExecuteSequence_Rewarded(int sequenceNo, VideoRewardType newVideoRewardType,
                                         int oneTimeWeaponIndex) {
    videoRewardType = newVideoRewardType;
    freeOneTimeWeaponIndex = oneTimeWeaponIndex;
    ExecuteSequence_Rewarded(sequenceNo);
}

void AdManager::ExecuteSequence_Rewarded(int sequenceNo) {
    Record("ExecuteSequence_Rewarded");
    StartRoutine(ShowRewardedAd_SeperateThread(sequenceNo));
}

void AdManager::RequestRewardedVideo() {
    Record("RequestRewardedVideo");
    RequestBothRewarded();
}

void AdManager::RequestBothRewarded() {
    if (AdmobHandler* admob = admobHandler.Get(); admob && !admob->IsAnyRewardedAdReady) {
        admob->RequestNewRewardedAd();
    }
    if (UnityAdsHandler* unity = unityAdsHandler.Get(); unity && !unity->isRewardedLoaded) {
        unity->RequestNewRewardedAd();
    }
}

bool AdManager::IsRewardedReady() {
    Record("IsRewardedReady");
    const UnityAdsHandler* unity = unityAdsHandler.Get();
    return PrimaryRewardedReady() || (unity && unity->isRewardedLoaded);
}

bool AdManager::PrimaryRewardedReady() const {
    const AdmobHandler* admob = admobHandler.Get();
    return admob && admob->IsAnyRewardedAdReady;
}

void AdManager::UpdaterRewardType(VideoRewardType newType) {
    Record("UpdaterRewardType");
    videoRewardType = newType;
}

namespace {

// The entry of `sequences` at `sequenceNo`, or null (logged) when there is none.
const AdNetworkSequence* SequenceAt(const std::vector<AdNetworkSequence>& sequences, int sequenceNo,
                                    const char* kind) {
    if (sequenceNo < 0 || static_cast<std::size_t>(sequenceNo) >= sequences.size()) {
        fo::Log::Errorf(
            "AdManager: {} sequence {} does not exist ({} defined in content/ads.json); "
            "no ad shown",
            kind, sequenceNo, sequences.size());
        return nullptr;
    }
    return &sequences[static_cast<std::size_t>(sequenceNo)];
}

}  // namespace

// Every wait lasts until the end of the current frame, so a network that refused is
// followed by the next one two frames later.
fo::Routine AdManager::ShowInterstitial_SeperateThread(int sequenceNo) {
    co_await fo::WaitForEndOfFrame();
    bool shown = false;
    const AdNetworkSequence* sequence =
        SequenceAt(interstitialAdSequences, sequenceNo, "interstitial");
    if (!sequence) {
        co_return;
    }
    const std::vector<AdNetwork> networks = sequence->adNetworks;
    for (const AdNetwork network : networks) {
        if (network == AdNetwork::ADMOB) {
            AdmobHandler* admob = admobHandler.Get();
            shown = admob && admob->ShowInterstitial();
        } else if (network == AdNetwork::UNITY && !shown) {
            UnityAdsHandler* unity = unityAdsHandler.Get();
            shown = unity && unity->ShowInterstitialAd();
        } else {
            continue;  // not a network
        }
        co_await fo::WaitForEndOfFrame();
        if (shown) {
            co_return;
        }
        co_await fo::WaitForEndOfFrame();
    }
    co_await fo::WaitForEndOfFrame();
}

fo::Routine AdManager::ShowRewardedAd_SeperateThread(int sequenceNo) {
    if (!SequenceAt(rewardedAdSequences, sequenceNo, "rewarded")) {
        // Nothing is shown, not even the overlay; the caller learns it as for no fill.
        if (OnRewardedAdNotAvailable.ListenerCount() > 0) {
            OnRewardedAdNotAvailable.Invoke();
        }
        co_return;
    }
    RequestBothRewarded();
    double elapsed = 0.0;
    if (adLoadingCanvas) {
        adLoadingCanvas->SetActive(true);
    }
    if (closeButton) {
        closeButton->SetActive(false);
    }
    // Real time: the overlay counts on while the game is paused. Only the primary
    // network's readiness ends the wait early.
    while (!PrimaryRewardedReady() && elapsed < 8.0) {
        elapsed += engine().time().unscaledDeltaTime;
        if (elapsed > 7.0 && closeButton && !closeButton->activeSelf()) {
            closeButton->SetActive(true);
        }
        co_await fo::WaitForEndOfFrame();
    }
    if (closeButton) {
        closeButton->SetActive(false);
    }
    if (adLoadingCanvas) {
        adLoadingCanvas->SetActive(false);
    }
    co_await fo::WaitForEndOfFrame();

    bool shown = false;
    const AdNetworkSequence* sequence = SequenceAt(rewardedAdSequences, sequenceNo, "rewarded");
    const std::vector<AdNetwork> networks =
        sequence ? sequence->adNetworks : std::vector<AdNetwork>{};
    for (const AdNetwork network : networks) {
        if (network == AdNetwork::ADMOB) {
            AdmobHandler* admob = admobHandler.Get();
            shown = admob && admob->ShowRewardedAd();
        } else if (network == AdNetwork::UNITY && !shown) {
            UnityAdsHandler* unity = unityAdsHandler.Get();
            shown = unity && unity->ShowRewardedAd();
        } else {
            continue;  // not a network
        }
        if (shown) {
            rewardPending_ = true;  // this ad's first reward callback pays
            co_return;
        }
        co_await fo::WaitForEndOfFrame();
    }
    if (OnRewardedAdNotAvailable.ListenerCount() > 0) {
        OnRewardedAdNotAvailable.Invoke();
    }
    co_await fo::WaitForEndOfFrame();
}

// ---- the reward hook ------------------------------------------------------------------

void AdManager::RewardUser() {
    // SDKs are known to repeat a reward callback; only the first one for a shown ad pays.
    const bool grant = rewardPending_;
    rewardPending_ = false;
    if (!grant) {
        fo::Log::Info(
            "AdManager RewardUser: no shown rewarded ad is waiting for its reward; "
            "nothing granted");
    }
    StartRoutine(RewardUserRoutine(grant));
}

fo::Routine AdManager::RewardUserRoutine(bool grant) {
    co_await fo::WaitForSecondsRealtime(0.1);
    if (grant) {
        OnRewardGranted.Invoke(videoRewardType, freeOneTimeWeaponIndex);
    }
}

// ---- native ads -----------------------------------------------------------------------

void AdManager::ShowNativeAdvance_Small() {
    Record("ShowNativeAdvance_Small");
    ShowNative(NativeSize::Small);
}
void AdManager::ShowNativeAdvance_Med() {
    Record("ShowNativeAdvance_Med");
    ShowNative(NativeSize::Med);
}
void AdManager::ShowNativeAdvance_Large() {
    Record("ShowNativeAdvance_Large");
    ShowNative(NativeSize::Large);
}
void AdManager::HideNativeAdvance_Small() {
    Record("HideNativeAdvance_Small");
    HideNative(NativeSize::Small);
}
void AdManager::HideNativeAdvance_Med() {
    Record("HideNativeAdvance_Med");
    HideNative(NativeSize::Med);
}
void AdManager::HideNativeAdvance_Large() {
    Record("HideNativeAdvance_Large");
    HideNative(NativeSize::Large);
}

void AdManager::ShowNative(NativeSize size) {
    const bool loaded[] = {nativeAdLoaded_small, nativeAdLoaded_med, nativeAdLoaded_large};
    if (!loaded[static_cast<std::size_t>(size)]) {
        RequestNativeAd(size);  // the panel shows on a later call, once loaded
        return;
    }
    const fo::Ref<fo::GameObject>* panels[] = {&NativeAdvance_Small, &NativeAdvance_Med,
                                               &NativeAdvance_Large};
    if (fo::GameObject* panel = panels[static_cast<std::size_t>(size)]->Get()) {
        panel->SetActive(true);
    }
}

void AdManager::HideNative(NativeSize size) {
    const fo::Ref<fo::GameObject>* panels[] = {&NativeAdvance_Small, &NativeAdvance_Med,
                                               &NativeAdvance_Large};
    if (fo::GameObject* panel = panels[static_cast<std::size_t>(size)]->Get()) {
        panel->SetActive(false);
    }
}

void AdManager::RequestNativeAd(NativeSize size) {
    fo::gma::GmaSdk* gma = AdmobHandler::FindSdk(engine());
    AdManager* live = Instance(engine());
    AdSettings* liveSettings = live ? live->settings.Get() : nullptr;
    if (!gma || !liveSettings) {
        fo::Log::Error("AdManager: no primary ads SDK or no AdSettings; native ad not requested");
        return;
    }
    auto loader = std::make_unique<fo::gma::NativeAdLoader>(*gma, liveSettings->NativeAdanceID);
    // The loader may answer on the SDK's worker: the result is handed to the main thread.
    fo::Ref<AdManager> self(this);
    fo::MainThreadDispatcher* dispatcher = &engine().dispatcher();
    loader->SetOnNativeAdLoaded([self, dispatcher, size](std::shared_ptr<fo::gma::NativeAd> ad) {
        dispatcher->Enqueue([self, size, ad = std::move(ad)] {
            if (AdManager* manager = self.Get()) {
                manager->OnNativeAdLoaded(size, ad);
            }
        });
    });
    loader->SetOnAdFailedToLoad([](const fo::gma::AdError&) {});  // the next show asks again
    loader->LoadAd(fo::gma::AdRequest{});
    nativeLoaders_[static_cast<std::size_t>(size)] = std::move(loader);
}

void AdManager::OnNativeAdLoaded(NativeSize size, std::shared_ptr<fo::gma::NativeAd> ad) {
    fo::Log::Info("Native ad loaded.");
    switch (size) {
        case NativeSize::Small:
            nativeAd_Small = std::move(ad);
            nativeAdLoaded_small = true;
            break;
        case NativeSize::Med:
            nativeAd_Med = std::move(ad);
            nativeAdLoaded_med = true;
            break;
        case NativeSize::Large:
            nativeAd_Large = std::move(ad);
            nativeAdLoaded_large = true;
            break;
    }
}
