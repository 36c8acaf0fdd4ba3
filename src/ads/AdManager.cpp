#include "ads/AdManager.h"

#include "ads/AdSettings.h"
#include "ads/AdmobHandler.h"
#include "ads/ConsentController.h"
#include "ads/UnityAdsHandler.h"
#include "platform/app/AppServices.h"
#include "platform/app/LocalClock.h"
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
    ListenToHandlers();
    admobHandler->Initialize(settings.Get(), isTestAds, PositionBannerSimpleInteger(),
                             PositionBannerSimpleInteger02(), PositionBannerRectInteger());
    unityAdsHandler->Initialize(settings.Get());
}

void AdManager::ListenToHandlers() {
    handlerNews_.clear();
    // Every shown ad holds the app-open ad off until 4 s after its close; with two shows in
    // a row the first one's end must not allow it while the second is up.
    auto withholdAppOpen = [this] {
        ++appOpenHolds_;
        appOpenAllowed = false;
    };
    auto allowAppOpen = [this] {
        appOpenHolds_ = appOpenHolds_ > 0 ? appOpenHolds_ - 1 : 0;
        appOpenAllowed = appOpenHolds_ == 0;
    };
    auto reward = [this] { RewardUser(); };
    auto rewardedClosed = [this] {
        if (shownReward_.request) {
            StartRoutine(SettleClosedReward(shownReward_.request));
        }
    };
    AdmobHandler& admob = *admobHandler;
    UnityAdsHandler& unity = *unityAdsHandler;
    handlerNews_.push_back(admob.rewardEarned.Subscribe(reward));
    handlerNews_.push_back(admob.rewardedClosed.Subscribe(rewardedClosed));
    handlerNews_.push_back(admob.appOpenWithheld.Subscribe(withholdAppOpen));
    handlerNews_.push_back(admob.appOpenAllowed.Subscribe(allowAppOpen));
    // Whatever stood in for slot 1 goes with it.
    handlerNews_.push_back(admob.simpleBannersHidden.Subscribe([this] { ShowBannerUnity(false); }));
    handlerNews_.push_back(unity.rewardEarned.Subscribe(reward));
    handlerNews_.push_back(unity.rewardedClosed.Subscribe(rewardedClosed));
    handlerNews_.push_back(unity.appOpenWithheld.Subscribe(withholdAppOpen));
    handlerNews_.push_back(unity.appOpenAllowed.Subscribe(allowAppOpen));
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
    for (NativeAdSlot& slot : nativeAds) {
        if (fo::GameObject* panel = slot.panel.Get()) {
            panel->SetActive(false);
        }
    }
    if (adLoadingCanvas) {
        adLoadingCanvas->SetActive(false);
    }
    if (fo::gma::GmaSdk* gma = AdmobHandler::FindSdk(engine())) {
        gma->SetIOSAppPauseOnBackground(true);
        gma->SetRaiseAdEventsOnMainThread(true);
    } else {
        fo::Log::Error("AdManager: no primary ads SDK is provided");
    }
    // Consent stored by an earlier launch lets the networks start before gathering ends.
    if (ConsentAllowsAds()) {
        StartNetworks();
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
    for (NativeAdSlot& slot : nativeAds) {
        slot.loader.reset();
    }
}

void AdManager::OnApplicationPause(bool paused) {
    AdmobHandler* admob = admobHandler.Get();
    if (!admob) {
        return;
    }
    if (paused) {
        HideBannersForAppOpen();
        return;
    }
    // While a full-screen ad is up and within 4 s of its close, the banners stay hidden
    // until the game asks again.
    if (!appOpenAllowed || FullScreenShowing() || !AdsAllowed("app-open on return")) {
        return;
    }
    admob->ShowAppOpenAd();
    StartRoutine(RestoreWishedBanners());
}

// Through the game-facing calls, so the call record shows the restore.
fo::Routine AdManager::RestoreWishedBanners() {
    co_await fo::WaitForSecondsRealtime(0.0);  // until the next frame
    if (isShowingBanner) {
        ShowBanner();
    }
    if (isShowingBanner02) {
        ShowBanner02();
    }
    if (isShowingBannerRect) {
        ShowAdmobBannerRectangle();
    }
}

AdManager::LocalTime AdManager::LocalNow() const {
    if (const auto* clock = engine().services().Get<fo::LocalClock>()) {
        return clock->Now();
    }
    fo::Log::Error("AdManager: no local clock service; the device clock decides the release date");
    return std::chrono::system_clock::now();
}

// ---- consent and the start-up timeline ------------------------------------------------

void AdManager::InitializeGoogleMobileAdsConsent() {
    fo::Log::Info("Google Mobile Ads gathering consent.");
    ConsentController* controller = consentController.Get();
    if (!controller) {
        fo::Log::Error(
            "AdManager.consentController is not set: wire the consent component in the "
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
        StartNetworks();
        StartMainMenuTimeline("the consent callback");
    } else if (!error) {
        // Declined: no ads, but the player must still reach the menu.
        StartMainMenuTimeline("the consent callback without consent");
    }
}

bool AdManager::ConsentAllowsAds() const {
    const fo::ump::ConsentInfo* consent = ConsentController::FindSdk(engine());
    return consent && consent->CanRequestAds();
}

// Every road to either network passes here: any request or show starts a network that has
// not started, so nothing may go through before the player's answer allows ad requests
// (an unknown status after an offline first launch included).
bool AdManager::AdsAllowed(const char* call) const {
    if (ConsentAllowsAds()) {
        return true;
    }
    fo::Log::Infof("AdManager {}: consent does not allow ad requests; no network is asked", call);
    return false;
}

void AdManager::StartNetworks() {
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->InitAdmobMobileAds(true, true);
    }
    if (UnityAdsHandler* unity = unityAdsHandler.Get()) {
        unity->InitUnityAds();
    }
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
    if (AdmobHandler* admob = admobHandler.Get(); admob && AdsAllowed("app-open request")) {
        admob->RequestNewAppOpenAd();
    }
    co_await fo::WaitForSecondsRealtime(9.0);
    if (AdmobHandler* admob = admobHandler.Get(); admob && AdsAllowed("app-open show")) {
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
    ShowSlotOneBanner();
}

// Slot 1 falls back to the second network's banner while its own has none loaded.
void AdManager::ShowSlotOneBanner() {
    AdmobHandler* admob = admobHandler.Get();
    if (!admob || !AdsAllowed("ShowBanner")) {
        return;
    }
    UnityAdsHandler* unity = unityAdsHandler.Get();
    if (admob->isInitialized && !admob->IsSimpleBannerLoaded() && unity && unity->isBannerLoaded) {
        unity->ShowBanner();
        return;
    }
    admob->ShowSimpleBanner();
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
    if (admobHandler && AdsAllowed("ShowBanner02")) {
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
    if (admobHandler && AdsAllowed("ShowAdmobBannerRectangle")) {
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

void AdManager::HideBannersForAppOpen() {
    if (AdmobHandler* admob = admobHandler.Get()) {
        admob->HideAllSimpleBanners();
        admob->HideAllSimpleBanners02();
        admob->HideAllBannerRects();
    }
}

void AdManager::ShowBannerSimpleAdmob(bool show) {
    if (show) {
        ShowSlotOneBanner();
    } else if (AdmobHandler* admob = admobHandler.Get()) {
        admob->HideAllSimpleBanners();
    }
}

void AdManager::ShowBannerUnity(bool show) {
    UnityAdsHandler* unity = unityAdsHandler.Get();
    if (!unity) {
        return;
    }
    if (!show) {
        unity->HideBanner();
    } else if (AdsAllowed("ShowBannerUnity")) {
        unity->ShowBanner();
    }
}

void AdManager::ShowBannerRectAdmob(bool show) {
    AdmobHandler* admob = admobHandler.Get();
    if (!admob) {
        return;
    }
    if (!show) {
        admob->HideAllBannerRects();
    } else if (AdsAllowed("ShowBannerRectAdmob")) {
        admob->ShowBannerRect();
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
    if (unityAdsHandler && AdsAllowed("RequestUnityBanner")) {
        unityAdsHandler->RequestNewBanner(PositionBannerSimpleInteger());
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
    return settings ? PositionCode(settings->bannerSimplePosition, lastPositionCode)
                    : lastPositionCode;
}

int AdManager::PositionBannerSimpleInteger02() {
    return settings ? PositionCode(settings->bannerSimplePosition02, lastPositionCode02)
                    : lastPositionCode02;
}

int AdManager::PositionBannerRectInteger() {
    return settings ? PositionCode(settings->bannerRectPosition, lastPositionCode)
                    : lastPositionCode;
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
    if (!AdsAllowed("RequestInterstitial")) {
        return;
    }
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
    StartRoutine(RunInterstitialSequence(sequenceNo));
}

void AdManager::ExecuteSequence_Rewarded(int sequenceNo, VideoRewardType newVideoRewardType,
                                         int oneTimeWeaponIndex) {
    videoRewardType = newVideoRewardType;
    freeOneTimeWeaponIndex = oneTimeWeaponIndex;
    ExecuteSequence_Rewarded(sequenceNo);
}

void AdManager::ExecuteSequence_Rewarded(int sequenceNo) {
    Record("ExecuteSequence_Rewarded");
    StartRoutine(RunRewardedSequence(sequenceNo));
}

void AdManager::RequestRewardedVideo() {
    Record("RequestRewardedVideo");
    RequestBothRewarded();
}

void AdManager::RequestBothRewarded() {
    if (!AdsAllowed("RequestRewardedVideo")) {
        return;
    }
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

void AdManager::SetRewardType(VideoRewardType newType) {
    Record("SetRewardType");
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
fo::Routine AdManager::RunInterstitialSequence(int sequenceNo) {
    co_await fo::WaitForEndOfFrame();
    const AdNetworkSequence* sequence =
        SequenceAt(interstitialAdSequences, sequenceNo, "interstitial");
    if (!sequence) {
        co_return;
    }
    bool shown = false;
    co_await ShowOnFirstNetwork(sequence->adNetworks, FullScreenFormat::Interstitial, shown);
    if (!shown) {
        co_await fo::WaitForEndOfFrame();
    }
}

fo::Routine AdManager::RunRewardedSequence(int sequenceNo,
                                           std::shared_ptr<RewardedRequest> request) {
    // Nothing is shown, not even the overlay; the caller learns it as for no fill.
    if (!SequenceAt(rewardedAdSequences, sequenceNo, "rewarded") ||
        !AdsAllowed("ExecuteSequence_Rewarded") || RefusedOverFullScreen("rewarded")) {
        OnRewardedAdNotAvailable.Invoke();
        Answer(request, false);
        co_return;
    }
    RequestBothRewarded();
    const std::uint64_t wait = ++rewardedWait_;
    double elapsed = 0.0;
    if (adLoadingCanvas) {
        adLoadingCanvas->SetActive(true);
    }
    if (closeButton) {
        closeButton->SetActive(false);
    }
    // Real time: the overlay counts on while the game is paused. Only the primary
    // network's readiness ends the wait early.
    while (!PrimaryRewardedReady() && elapsed < 8.0 && wait == rewardedWait_) {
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
    if (wait != rewardedWait_) {
        fo::Log::Info("AdManager: the player closed the rewarded ad overlay; no ad is shown");
        OnRewardedAdNotAvailable.Invoke();
        Answer(request, false);
        co_return;
    }
    co_await fo::WaitForEndOfFrame();

    // Looked up again: content may have changed the sequences during the wait.
    const AdNetworkSequence* sequence = SequenceAt(rewardedAdSequences, sequenceNo, "rewarded");
    bool shown = false;
    if (sequence) {
        co_await ShowOnFirstNetwork(sequence->adNetworks, FullScreenFormat::Rewarded, shown);
    }
    if (shown) {
        rewardPending_ = true;  // this ad's first reward callback pays
        TakeShownReward(std::move(request));
        co_return;
    }
    OnRewardedAdNotAvailable.Invoke();
    Answer(request, false);
    co_await fo::WaitForEndOfFrame();
}

// The one fall-back walk of both sequences: each network in turn is asked for its ad until
// one shows it. An interstitial attempt is judged a frame later; after a refusal the next
// network is asked a frame after that. Entries that name no network are skipped.
fo::Routine AdManager::ShowOnFirstNetwork(std::vector<AdNetwork> networks, FullScreenFormat format,
                                          bool& shown) {
    shown = false;
    const char* kind = format == FullScreenFormat::Interstitial ? "interstitial" : "rewarded";
    for (const AdNetwork network : networks) {
        if (network != AdNetwork::ADMOB && network != AdNetwork::UNITY) {
            continue;
        }
        if (RefusedOverFullScreen(kind)) {
            co_return;
        }
        shown = ShowOn(network, format);
        if (format == FullScreenFormat::Interstitial) {
            co_await fo::WaitForEndOfFrame();
        }
        if (shown) {
            co_return;
        }
        co_await fo::WaitForEndOfFrame();
    }
}

bool AdManager::ShowOn(AdNetwork network, FullScreenFormat format) {
    const bool interstitial = format == FullScreenFormat::Interstitial;
    if (!AdsAllowed(interstitial ? "interstitial show" : "rewarded show")) {
        return false;
    }
    if (network == AdNetwork::ADMOB) {
        AdmobHandler* admob = admobHandler.Get();
        return admob && (interstitial ? admob->ShowInterstitial() : admob->ShowRewardedAd());
    }
    UnityAdsHandler* unity = unityAdsHandler.Get();
    return unity && (interstitial ? unity->ShowInterstitialAd() : unity->ShowRewardedAd());
}

bool AdManager::AdCoversTheGame() const {
    const AdmobHandler* admob = admobHandler.Get();
    return FullScreenShowing() || (admob && admob->IsAppOpenShowing());
}

bool AdManager::FullScreenShowing() const {
    const AdmobHandler* admob = admobHandler.Get();
    const UnityAdsHandler* unity = unityAdsHandler.Get();
    return (admob && admob->IsFullScreenShowing()) || (unity && unity->IsFullScreenShowing());
}

// A sequence that comes while a full-screen ad is up does nothing: handing a second ad to
// an SDK under the first one would fail it or stack it over the player's ad.
bool AdManager::RefusedOverFullScreen(const char* kind) const {
    if (!FullScreenShowing()) {
        return false;
    }
    fo::Log::Infof("AdManager: a full-screen ad is on screen; this {} sequence shows nothing",
                   kind);
    return true;
}

void AdManager::CloseRewardedOverlay() {
    ++rewardedWait_;  // the waiting sequence ends at its next frame without an ad
    if (closeButton) {
        closeButton->SetActive(false);
    }
    if (adLoadingCanvas) {
        adLoadingCanvas->SetActive(false);
    }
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
    ShownReward reward;
    if (grant) {
        reward = std::exchange(shownReward_, ShownReward{});
    }
    StartRoutine(RewardUserRoutine(grant, std::move(reward)));
}

fo::Routine AdManager::RewardUserRoutine(bool grant, ShownReward reward) {
    co_await fo::WaitForSecondsRealtime(0.1);
    if (grant) {
        OnRewardGranted.Invoke(reward.type, reward.weaponIndex);
        Answer(reward.request, true);
    }
}

// ---- rewarded videos asked for by a requester --------------------------------------------

void AdManager::ExecuteSequence_Rewarded(int sequenceNo, RewardedRequest request) {
    Record("ExecuteSequence_Rewarded");
    StartRoutine(
        RunRewardedSequence(sequenceNo, std::make_shared<RewardedRequest>(std::move(request))));
}

void AdManager::TakeShownReward(std::shared_ptr<RewardedRequest> request) {
    // A video that is still unpaid when the next one goes on screen was closed without its
    // reward: its requester hears so now, and never a grant for the new one.
    if (shownReward_.request && shownReward_.request != request) {
        Answer(shownReward_.request, false);
    }
    shownReward_ = {videoRewardType, freeOneTimeWeaponIndex, std::move(request)};
}

// SDKs may report the reward after the close; a video still unpaid after the grace was
// skipped or cut short, and its requester stops waiting.
fo::Routine AdManager::SettleClosedReward(std::shared_ptr<RewardedRequest> request) {
    co_await fo::WaitForSecondsRealtime(kRewardAfterCloseSeconds);
    if (!request || shownReward_.request != request) {
        co_return;  // paid meanwhile, or another video has taken its place
    }
    fo::Log::Info("AdManager: the rewarded video closed without its reward; nothing granted");
    rewardPending_ = false;
    shownReward_ = ShownReward{};
    Answer(request, false);
}

void AdManager::Answer(const std::shared_ptr<RewardedRequest>& request, bool granted) {
    if (!request || !request->answer) {
        return;
    }
    // Moved out first: each request is answered once, whatever its answer does.
    auto answer = std::exchange(request->answer, nullptr);
    answer(request->purpose, granted);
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
    NativeAdSlot& slot = NativeAd(size);
    if (!slot.loaded) {
        RequestNativeAd(size);  // the panel shows on a later call, once loaded
        return;
    }
    if (fo::GameObject* panel = slot.panel.Get()) {
        panel->SetActive(true);
    }
}

void AdManager::HideNative(NativeSize size) {
    if (fo::GameObject* panel = NativeAd(size).panel.Get()) {
        panel->SetActive(false);
    }
}

void AdManager::RequestNativeAd(NativeSize size) {
    if (!AdsAllowed("native ad request")) {
        return;
    }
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
    NativeAd(size).loader = std::move(loader);
}

void AdManager::OnNativeAdLoaded(NativeSize size, std::shared_ptr<fo::gma::NativeAd> ad) {
    fo::Log::Info("Native ad loaded.");
    NativeAdSlot& slot = NativeAd(size);
    slot.ad = std::move(ad);
    slot.loaded = true;
}
