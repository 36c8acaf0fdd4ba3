#pragma once
// The one door through which the game reaches advertising. A persistent component of the
// start-up scene with the two network handlers as children: it starts both networks, runs
// consent gathering and the start-up timeline (app-open ad, then the menu scene), offers the
// banner, interstitial and rewarded calls, tries networks in sequence order, shows the
// loading overlay while a rewarded ad is fetched, and owns the reward hook and the app-open
// suppression flag. The handlers never call it: it hands them the settings at creation and
// listens to their events (a reward earned, the app-open ad withheld and allowed again,
// slot 1 hidden). It decides the fall-backs from one network to the other and what happens
// when the app goes to the background and back. Reached only through AdManager::Instance.
// Nothing reaches either network until the consent SDK says ads may be requested: every
// request and show of any screen is refused (logged) before that, and the networks start
// when consent allows.
//
// Main thread only. SDK services come from the engine's locator: ump::ConsentInfo,
// gma::GmaSdk, unityads::UnityAds and AppServices, all provided by the runtime.
// Nothing it hands to the SDKs or the dispatcher outlives it: callbacks hold weak handles.

#include "ads/AdTypes.h"
#include "core/Singleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fo::gma {
class NativeAd;
class NativeAdLoader;
}  // namespace fo::gma

class AdmobHandler;
class AdSettings;
class ConsentController;
class UnityAdsHandler;

// The banner slots automation asks about (`expect banner SLOT showing|hidden`).
enum class BannerSlot { Slot1, Slot2, Rect, Unity };
// "slot1", "slot2", "rect", "unity".
std::optional<BannerSlot> ParseBannerSlot(std::string_view name);

// Real seconds a closed rewarded video may still report its reward before it counts as
// skipped.
inline constexpr double kRewardAfterCloseSeconds = 0.5;

class AdManager : public fo::Singleton<AdManager> {
public:
    using LocalTime = std::chrono::system_clock::time_point;

    AdManager();
    ~AdManager() override;

    // ---- set from content before the first frame -------------------------------------
    int Day = 1;  // the release date, from which the rectangle banner may show
    int Month = 1;
    int Year = 2024;
    LocalTime releaseDate{};  // midnight (local) of Year-Month-Day, built at creation
    bool isTestAds = true;
    std::string MenuSceneName;  // loaded at the end of the start-up timeline
    std::vector<AdNetworkSequence> interstitialAdSequences;
    std::vector<AdNetworkSequence> rewardedAdSequences;

    // ---- the parts it works with, wired by the start-up scene ---------------------------
    fo::Ref<ConsentController> consentController;
    fo::Ref<AdSettings> settings;
    fo::Ref<AdmobHandler> admobHandler;        // found at creation among the children
    fo::Ref<UnityAdsHandler> unityAdsHandler;  // found at creation among the children
    fo::Ref<fo::GameObject> adLoadingCanvas;   // the overlay while a rewarded ad is fetched
    fo::Ref<fo::GameObject> closeButton;       // on the overlay after 7 s
    fo::Ref<fo::GameObject> NativeAdCanvas;

    // ---- banner state ---------------------------------------------------------------------
    int lastPositionCode = 0;    // last code of slot 1 or the rectangle
    int lastPositionCode02 = 0;  // last code of slot 2
    // What the game last asked for; restored after an app-open ad on resume.
    bool isShowingBanner = false;
    bool isShowingBanner02 = false;
    bool isShowingBannerRect = false;

    // ---- rewards and the app-open permission ----------------------------------------------
    VideoRewardType videoRewardType = VideoRewardType::NONE;  // what the next reward pays for
    int freeOneTimeWeaponIndex = 0;
    // App-open ads may be shown on resume; a full-screen ad clears it from its show until 4 s
    // of real time after its close.
    bool appOpenAllowed = true;

    // One native ad slot per size: its panel (set by the start-up scene), the ad once loaded.
    enum class NativeSize { Small, Med, Large };
    struct NativeAdSlot {
        fo::Ref<fo::GameObject> panel;
        std::shared_ptr<fo::gma::NativeAd> ad;
        bool loaded = false;
        std::unique_ptr<fo::gma::NativeAdLoader> loader;  // the request in flight, if any
    };
    std::array<NativeAdSlot, 3> nativeAds;
    NativeAdSlot& NativeAd(NativeSize size) { return nativeAds[static_cast<std::size_t>(size)]; }

    // Immediate event: a rewarded sequence ended with no network able to show an ad.
    fo::Event<> OnRewardedAdNotAvailable;

    // Immediate event, raised when the reward hook's routine ends for the first reward
    // callback of a shown rewarded ad (repeats of the callback for that ad raise nothing).
    // The manager grants nothing itself; the short-of-funds panel subscribes and grants.
    fo::Event<VideoRewardType, int> OnRewardGranted;

    // ---- banners ------------------------------------------------------------------------
    void ShowBanner();
    void HideBanner();
    void ShowBanner02();
    void HideBanner02();
    void ShowAdmobBannerRectangle();  // only from the release date on
    void HideAdmobBannerRectangle();  // only from the release date on
    void HideBannersForAppOpen();     // all primary banners; the wish flags stay
    void ShowBannerSimpleAdmob(bool show);
    void ShowBannerUnity(bool show);
    void ShowBannerRectAdmob(bool show);
    void HideAllBanners();
    void HideAllBannerRects();
    void RequestUnityBanner();
    // Position codes 1-6 (Bottom 1, Top 2, BottomLeft 3, BottomRight 4, TopLeft 5, TopRight 6).
    int PositionBannerSimpleInteger();
    int PositionBannerSimpleInteger02();
    int PositionBannerRectInteger();
    bool ShowAdsForTimeCheck() const;  // releaseDate <= now, false for an invalid date

    // ---- full-screen ads and rewards ------------------------------------------------------
    void RequestInterstitial();
    void RequestInterstitialDelayed(float delayTime);  // game time
    void ExecuteSequence_Interstitial(int sequenceNo);
    void ExecuteSequence_Rewarded(int sequenceNo, VideoRewardType videoRewardType,
                                  int oneTimeWeaponIndex);
    void ExecuteSequence_Rewarded(int sequenceNo);
    void RequestRewardedVideo();
    bool IsRewardedReady();
    void RewardUser();  // every network's reward event ends here
    // The overlay's close control: the player gave up waiting, so the pending rewarded
    // sequence ends without an ad (OnRewardedAdNotAvailable) and none appears later.
    void CloseRewardedOverlay();
    void SetRewardType(VideoRewardType newType);

    // A rewarded video asked for by one requester. `answer(purpose, granted)` runs exactly
    // once: granted, with the first reward callback of the video shown for it; not granted,
    // when no network could show one, or when its video left the screen without paying
    // (kRewardAfterCloseSeconds of real time after the close, for a reward reported late).
    // Only this requester hears it.
    struct RewardedRequest {
        std::string purpose;
        std::function<void(const std::string& purpose, bool granted)> answer;
    };
    void ExecuteSequence_Rewarded(int sequenceNo, RewardedRequest request);

    // ---- native ads (for buttons wired in a scene) ---------------------------------------
    void ShowNativeAdvance_Small();
    void ShowNativeAdvance_Med();
    void ShowNativeAdvance_Large();
    void HideNativeAdvance_Small();
    void HideNativeAdvance_Med();
    void HideNativeAdvance_Large();

    // ---- start-up -----------------------------------------------------------------------
    void InitializeNetworks();
    void InitializeGoogleMobileAdsConsent();

    // ---- queries for automation and tests ---------------------------------------------------
    // The names of the game-facing calls made since the last take, in order ("ShowBanner02",
    // "ShowBanner", ...; the last 512 at most). The calls the ad layer makes for itself
    // (ShowBannerUnity, ShowBannerSimpleAdmob, ShowBannerRectAdmob, HideBannersForAppOpen,
    // PositionBanner*, ShowAdsForTimeCheck, RewardUser) are not recorded; the banner restore
    // after an app-open ad on resume uses the game-facing calls and is.
    std::vector<std::string> TakeCallRecord();
    // Whether the SDK shows the slot's banner now.
    bool IsBannerShowing(BannerSlot slot) const;
    // The timeline runs at most once per launch.
    bool MainMenuTimelineStarted() const { return mainMenuTimelineStarted_; }

    // The LocalClock service's time; the device's wall clock when there is none (logged).
    LocalTime LocalNow() const;

    // Some full-screen ad of either network covers the game, the app-open ad included.
    bool AdCoversTheGame() const;

    std::string TypeName() const override { return "AdManager"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    // To the background: every primary banner goes. Back: the app-open ad and, a frame
    // later, the banners the game wished for, unless a full-screen ad just ran.
    void OnApplicationPause(bool paused) override;

private:
    enum class FullScreenFormat { Interstitial, Rewarded };

    void Record(const char* call);
    void BuildReleaseDate();
    void OnConsentGathered(const std::optional<std::string>& error);
    bool ConsentAllowsAds() const;
    bool AdsAllowed(const char* call) const;  // logs the refused call
    bool FullScreenShowing() const;
    bool RefusedOverFullScreen(const char* kind) const;  // logs the refused sequence
    void StartNetworks();
    void StartMainMenuTimeline(const char* from);
    fo::Routine WaitToLoadMainMenu();
    void RequestBothInterstitials();
    void RequestBothRewarded();
    bool PrimaryRewardedReady() const;
    void ListenToHandlers();
    void ShowSlotOneBanner();
    fo::Routine RestoreWishedBanners();
    fo::Routine RunInterstitialSequence(int sequenceNo);
    fo::Routine RunRewardedSequence(int sequenceNo,
                                    std::shared_ptr<RewardedRequest> request = nullptr);
    fo::Routine ShowOnFirstNetwork(std::vector<AdNetwork> networks, FullScreenFormat format,
                                   bool& shown);
    bool ShowOn(AdNetwork network, FullScreenFormat format);
    // What the shown video pays: taken when it goes on screen, answered once.
    struct ShownReward {
        VideoRewardType type = VideoRewardType::NONE;
        int weaponIndex = 0;
        std::shared_ptr<RewardedRequest> request;
    };
    void TakeShownReward(std::shared_ptr<RewardedRequest> request);
    // A shown rewarded video closed: unpaid after the grace, its requester hears "no".
    fo::Routine SettleClosedReward(std::shared_ptr<RewardedRequest> request);
    static void Answer(const std::shared_ptr<RewardedRequest>& request, bool granted);
    fo::Routine RewardUserRoutine(bool grant, ShownReward reward);
    int PositionCode(BannersPosition position, int& store);
    void ShowNative(NativeSize size);
    void HideNative(NativeSize size);
    void RequestNativeAd(NativeSize size);
    void OnNativeAdLoaded(NativeSize size, std::shared_ptr<fo::gma::NativeAd> ad);

    std::vector<std::string> calls_;
    bool mainMenuTimelineStarted_ = false;
    bool releaseDateValid_ = false;
    bool rewardPending_ = false;  // a rewarded ad was shown and has not paid yet
    ShownReward shownReward_;
    std::vector<fo::Subscription> handlerNews_;
    int appOpenHolds_ = 0;            // shown full-screen ads whose 4 s after close still run
    std::uint64_t rewardedWait_ = 0;  // the overlay's close ends the wait it was opened for
};
