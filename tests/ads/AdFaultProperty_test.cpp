// The ad layer under random SDK behaviour, seeded: loads that never fill, fail with every
// error code, answer twice, late, never or with nothing; shows that fail; callbacks from the
// SDK's worker thread; offline periods, app pauses, menu reloads and consent answers in the
// middle of it all; a player who closes, skips, watches or taps. Whatever happens:
//   - nothing crashes and the game keeps running;
//   - a rewarded view pays at most once, and nothing pays without a view;
//   - a reward never reaches a panel that was closed;
//   - the primary network shows nothing before the player gave consent;
//   - the game hears the ad layer's news on the main thread only.
// FIELDOPS_AD_FAULT_STEPS sets the total number of behaviours across the seeds (default
// 10000); FIELDOPS_AD_FAULT_SEED moves every seed. The tsan preset runs it too.

#include "scenes/StartupSceneFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fo::test {
namespace {

using sandbox::AdFormat;
using sandbox::FaultMode;
using sandbox::Network;
using sandbox::WatchOutcome;

constexpr int kSeeds = 10;

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Properties that fail today because of faults already being fixed elsewhere: each is
// reported (and the case skipped) instead of failing the suite, until the fix lands and the
// entry goes.
const std::map<std::string, std::string>& KnownFaults() {
    // Properties the ad layer is known to break, with the reason; none today.
    static const std::map<std::string, std::string> kFaults;
    return kFaults;
}

struct Violation {
    std::string property;
    std::string detail;
};

class AdFaultPropertyTest : public StartupSceneFixture, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 rng;
    std::vector<Violation> violations;
    std::thread::id mainThread = std::this_thread::get_id();

    // What was seen, frame by frame.
    std::uint64_t lastSerial = 0;
    int rewardedViews = 0;
    int grants = 0;
    bool consentEverAllowed = false;
    bool paused = false;
    bool bannerWithoutConsent = false;
    const char* consentCase = "";

    // The panel that asked for a rewarded ad (the short-of-funds panel, say); it listens
    // only while open, as a real panel does.
    bool panelOpen = false;
    Subscription panelListener;
    int grantsToPanel = 0;

    std::vector<Subscription> listeners;

    int Pick(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    void Violate(const char* property, std::string detail) {
        violations.push_back({property, std::move(detail)});
    }

    void CheckMainThread(const char* what) {
        if (std::this_thread::get_id() != mainThread) {
            Violate("news on the main thread", std::string(what) + " raised on another thread");
        }
    }

    void Configure() {
        config.seed = static_cast<std::uint32_t>(GetParam() * 7919 + 1);
        config.consent.latency = 0.1 + 0.1 * Pick(5);
        switch (Pick(4)) {
            case 0:
                config.consent.region = sandbox::ConsentRegion::Eea;
                config.consent.answer = sandbox::ConsentAnswer::Decline;
                consentCase = "asked, declined";
                break;
            case 1:
                config.consent.region = sandbox::ConsentRegion::Eea;
                config.consent.answer = sandbox::ConsentAnswer::Accept;
                consentCase = "asked, accepted";
                break;
            case 2:
                config.consent.region = sandbox::ConsentRegion::Other;
                consentCase = "not needed";
                break;
            default:
                StoreConsent(ump::ConsentStatus::Obtained);
                consentCase = "stored";
                break;
        }
        content.isTestAds = Chance(0.5);
        config.Format(Network::Gma, AdFormat::AppOpen).closeAfter = 0.25;
    }

    void Listen() {
        listeners.push_back(manager().OnRewardGranted.Subscribe([this](VideoRewardType, int) {
            CheckMainThread("OnRewardGranted");
            ++grants;
            // A reward may land after the next rewarded ad opened, so grants are matched to
            // views by count: one more grant than views is a view paid twice, or a grant
            // with no view at all.
            if (grants > rewardedViews) {
                Violate("one grant per view", fmt::format("grant {} after only {} rewarded views",
                                                          grants, rewardedViews));
            }
        }));
        listeners.push_back(manager().OnRewardedAdNotAvailable.Subscribe(
            [this] { CheckMainThread("OnRewardedAdNotAvailable"); }));
    }

    void OpenPanel() {
        panelOpen = true;
        panelListener = manager().OnRewardGranted.Subscribe([this](VideoRewardType, int) {
            if (!panelOpen) {
                Violate("no grant to a closed panel", "the panel was paid after it closed");
            }
            ++grantsToPanel;
        });
    }
    void ClosePanel() {
        panelOpen = false;
        panelListener = Subscription();
    }

    // One frame, then what the SDK shows and what consent allows.
    void Step() {
        engine->AdvanceFrames(1, kStep);
        sdk->WaitIdle();
        if (sdk->Consent().CanRequestAds()) {
            consentEverAllowed = true;
        }
        const sandbox::ShowingAd* ad = Showing();
        if (ad && ad->serial != lastSerial) {
            lastSerial = ad->serial;
            if (ad->format == AdFormat::Rewarded || ad->format == AdFormat::RewardedInterstitial) {
                ++rewardedViews;
            }
            if (ad->network == Network::Gma && !consentEverAllowed) {
                Violate(NoAdsWithoutConsent(),
                        fmt::format("a primary {} ad at {:.2f} s before consent",
                                    sandbox::ToString(ad->format), Now()));
            }
        }
        if (!consentEverAllowed && sdk->Gma().IsBannerShowing() && !bannerWithoutConsent) {
            bannerWithoutConsent = true;
            Violate(NoAdsWithoutConsent(),
                    fmt::format("a primary banner at {:.2f} s before consent", Now()));
        }
    }
    // Told apart by how consent went, so a known fault in one road leaves the others checked.
    const char* NoAdsWithoutConsent() const {
        return log.Contains("Failed to gather consent")
                   ? "no ads without consent (the consent request failed)"
                   : "no ads without consent";
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
        }
    }

    void RandomFormatFault() {
        static const char* const kGmaErrors[] = {
            "invalid_request", "no_fill",   "network_error",    "timeout",      "internal_error",
            "ad_already_used", "not_ready", "load_in_progress", "uninitialized"};
        static const char* const kUnityErrors[] = {"initialize_failed", "internal_error",
                                                   "invalid_argument", "no_fill", "timeout"};
        const Network network = Chance(0.6) ? Network::Gma : Network::UnityAds;
        const auto formats = sandbox::FormatsOf(network);
        const AdFormat format =
            formats[static_cast<std::size_t>(Pick(static_cast<int>(formats.size())))];
        sandbox::FormatConfig& f = sdk->Config().Format(network, format);
        switch (Pick(7)) {
            case 0:
                f.fillRate = Pick(3) * 0.5;
                break;
            case 1:
                f.latency = 0.05 * Pick(80);  // up to 4 s: answers arriving late
                break;
            case 2:
                f.errorCode = network == Network::Gma ? kGmaErrors[Pick(9)] : kUnityErrors[Pick(5)];
                f.fillRate = 0.0;
                break;
            case 3:
                f.fault = static_cast<FaultMode>(Pick(4));
                break;
            case 4:
                f.showFailure = Chance(0.3);
                break;
            case 5:
                f.watch = network == Network::Gma ? static_cast<WatchOutcome>(Pick(2))
                                                  : static_cast<WatchOutcome>(Pick(3));
                break;
            default:
                f.closeAfter = Chance(0.2) ? 0.0 : 0.5 + 0.25 * Pick(20);
                break;
        }
    }

    void RandomPlayerAction() {
        switch (Pick(4)) {
            case 0:
                (void)sdk->CloseAd();
                break;
            case 1:
                (void)sdk->WatchAd("complete");
                break;
            case 2:
                (void)sdk->WatchAd("skip");
                break;
            default:
                (void)sdk->Core().ClickShowingAd();
                break;
        }
    }

    void RandomGameCall() {
        switch (Pick(9)) {
            case 0:
                if (!panelOpen) {
                    OpenPanel();
                }
                manager().ExecuteSequence_Rewarded(0, VideoRewardType::COINS, Pick(5));
                break;
            case 1:
                ClosePanel();
                break;
            case 2:
                manager().ExecuteSequence_Interstitial(0);
                break;
            case 3:
                manager().RequestRewardedVideo();
                break;
            case 4:
                manager().RequestInterstitial();
                break;
            case 5:
                Chance(0.5) ? manager().ShowBanner() : manager().HideBanner();
                break;
            case 6:
                Chance(0.5) ? manager().ShowBanner02() : manager().HideBanner02();
                break;
            case 7:
                // The menu reloads: whatever panel asked is gone with it.
                ClosePanel();
                engine->LoadScene("Menu");
                break;
            default:
                Chance(0.5) ? manager().ShowAdmobBannerRectangle()
                            : manager().HideAdmobBannerRectangle();
                break;
        }
    }

    void RandomBehaviour() {
        switch (Pick(10)) {
            case 8:
            case 9:
                // The player asks for a rewarded ad and mostly watches it through.
                if (!panelOpen) {
                    OpenPanel();
                }
                manager().ExecuteSequence_Rewarded(0, VideoRewardType::COINS, Pick(5));
                Steps(2 + Pick(120));
                (void)sdk->WatchAd(Chance(0.8) ? "complete" : "skip");
                break;
            case 0:
            case 1:
                RandomFormatFault();
                break;
            case 2:
                // Callbacks from the SDK's worker thread instead of the dispatcher.
                sdk->Gma().SetRaiseAdEventsOnMainThread(Chance(0.6));
                break;
            case 3:
                app.SetInternetReachable(Chance(0.7));
                break;
            case 4:
                paused = !paused;
                engine->SetApplicationPause(paused);
                break;
            case 5:
                (void)sdk->SetConsentAnswer(Chance(0.5) ? "accept" : "decline");
                break;
            case 6:
                RandomPlayerAction();
                break;
            default:
                RandomGameCall();
                break;
        }
        Steps(1 + Pick(Chance(0.1) ? 600 : 20));
    }

    // What is left over once the faults stop: the game runs on, nothing stays on screen.
    void Settle() {
        if (paused) {
            engine->SetApplicationPause(false);
        }
        app.SetInternetReachable(true);
        // The requests settle first: a rewarded request still loading opens its ad when it
        // lands (up to the overlay's 8 s), so closing ads before then leaves that one up.
        Steps(64 * 10);
        for (int i = 0; i < 40 && Showing(); ++i) {
            (void)sdk->CloseAd();
            Steps(16);
        }
        Steps(64 * 10);
        if (Showing()) {
            Violate("the game runs on", "a full-screen ad is still up after the faults stopped");
        }
    }
};

TEST_P(AdFaultPropertyTest, RandomSdkBehaviourKeepsTheAdRules) {
    const int total = EnvInt("FIELDOPS_AD_FAULT_STEPS", 10000);
    const int steps = (total + kSeeds - 1) / kSeeds;
    const auto seed =
        static_cast<std::uint32_t>(GetParam() + 1000 * EnvInt("FIELDOPS_AD_FAULT_SEED", 0));
    rng.seed(seed);
    Configure();
    Boot();
    Step();
    Listen();
    for (int i = 0; i < steps; ++i) {
        RandomBehaviour();
    }
    Settle();
    ClosePanel();

    std::set<std::string> failed;
    for (const Violation& v : violations) {
        if (failed.insert(v.property).second) {
            const bool known = KnownFaults().count(v.property) > 0;
            std::printf("seed %u: %s: %s%s\n", seed, v.property.c_str(), v.detail.c_str(),
                        known ? " (known fault)" : "");
            if (!known) {
                ADD_FAILURE() << "seed " << seed << ": " << v.property << ": " << v.detail;
            }
        }
    }
    std::printf(
        "ad faults seed %u: %d behaviours, consent %s, %d rewarded views, %d grants, %zu "
        "violations\n",
        seed, steps, consentCase, rewardedViews, grants, violations.size());
    for (const auto& [property, reason] : KnownFaults()) {
        if (failed.count(property)) {
            GTEST_SKIP() << "known fault: " << property << " (" << reason << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdFaultPropertyTest, ::testing::Range(0, kSeeds));

}  // namespace
}  // namespace fo::test
