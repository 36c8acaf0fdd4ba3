// Every format of both networks: a load that fills, one that fails with the configured
// error, one answered with neither ad nor error, one whose callback never comes, and the
// latency measured on the clock.

#include "SandboxFixture.h"
#include "UnityRecorder.h"

#include "platform/sdk/gma/BannerView.h"
#include "platform/sdk/gma/FullScreenAds.h"
#include "platform/sdk/gma/NativeAd.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace fo::testing {
namespace {

// What one load reported, written on whichever thread the SDK answers on.
struct Probe {
    // Guards the fields below while an answer is being written.
    std::mutex mutex;
    // Counted rather than flagged, so a load that answers twice is told apart from one that
    // answers once, and 0 means it never answered.
    int answers = 0;
    bool ad = false;
    // Starts as "none", so a load that never answers reads the same here as one that answered
    // without an error.
    std::string error = "none";
    std::string message;
    // The type is erased so one field can hold any of them. Settle casts it back and has to know
    // what was stored.
    std::shared_ptr<void> keep;  // the view, loader or listener the load needs alive

    void Answer(bool gotAd, std::string errorName, std::string text) {
        std::lock_guard lock(mutex);
        ++answers;
        ad = gotAd;
        error = std::move(errorName);
        message = std::move(text);
    }
};

// Works for any full-screen format whose Load returns a future with an ad in its result. The
// callback shares ownership of the probe, so the probe stays valid however late the answer comes.
template <typename Ad>
void FullScreen(SdkSandbox& sdk, const std::string& unit, const std::shared_ptr<Probe>& probe) {
    Ad::Load(sdk.Gma(), unit, gma::AdRequest{}).OnCompletion([probe](const auto& f) {
        // The result is read on failure too, so a failed load must still carry one, with a null ad
        // in it.
        probe->Answer(f.Result()->ad != nullptr, ToString(gma::AdErrorCode(f.Error())),
                      f.ErrorMessage());
    });
}

// A banner's future carries response info instead of an ad object, so a non-empty response id is
// what counts as an ad here.
void Banner(SdkSandbox& sdk, const std::string& unit, const std::shared_ptr<Probe>& probe) {
    auto view = std::make_shared<gma::BannerView>(sdk.Gma(), unit, gma::AdSize::kBanner,
                                                  gma::AdPosition::kBottom);
    view->LoadAd({}).OnCompletion([probe](const gma::Future<gma::ResponseInfo>& f) {
        probe->Answer(!f.Result()->responseId.empty(), ToString(gma::AdErrorCode(f.Error())),
                      f.ErrorMessage());
    });
    // Without this the view would be destroyed on return, with its load still pending.
    probe->keep = view;
}

void Native(SdkSandbox& sdk, const std::string& unit, const std::shared_ptr<Probe>& probe) {
    auto loader = std::make_shared<gma::NativeAdLoader>(sdk.Gma(), unit);
    // The loader keeps its listeners and the probe keeps the loader: no owning capture.
    Probe* p = probe.get();
    // Both listeners are set before LoadAd, so an answer cannot come before there is someone to
    // hear it. With only these two ways to report, a load that yields neither an ad nor an error
    // leaves the probe untouched.
    loader->SetOnNativeAdLoaded(
        [p](std::shared_ptr<gma::NativeAd> ad) { p->Answer(ad != nullptr, "none", ""); });
    loader->SetOnAdFailedToLoad(
        [p](const gma::AdError& e) { p->Answer(false, ToString(e.code), e.message); });
    loader->LoadAd({});
    probe->keep = loader;
}

// Second network placements report through a load listener, read back from its lines.
void Placement(SdkSandbox& sdk, const std::string& placement, const std::shared_ptr<Probe>& probe) {
    // Load receives a bare pointer, so the probe has to keep the recorder alive until the answer
    // is in.
    auto recorder = std::make_shared<UnityRecorder>();
    sdk.UnityAds().Load(placement, recorder.get());
    probe->keep = recorder;
}

void UnityBannerLoad(SdkSandbox& sdk, const std::string& placement,
                     const std::shared_ptr<Probe>& probe) {
    // The error callback passes only a message and no code, so each failure is recorded under the
    // fixed name "error".
    sdk.UnityAds().Banner().Load(placement, {[probe] { probe->Answer(true, "none", ""); },
                                             [probe](const std::string& message) {
                                                 probe->Answer(false, "error", message);
                                             }});
}

struct FormatCase {
    const char* name;
    const char* network;
    const char* format;
    // Passed to the load, and its length is also used by Settle to step over the id in a failure
    // line.
    std::string unit;
    // One of the starter functions above. It only begins the load, and the answer reaches the
    // probe later.
    std::function<void(SdkSandbox&, const std::string&, const std::shared_ptr<Probe>&)> start;
    bool neitherAnswers;    // the API has a way to answer with neither (a future)
    const char* errorName;  // how the configured "timeout" reaches the game
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

// Second-network listeners answer by line; fold them into the probe.
void Settle(const FormatCase& c, Probe& probe) {
    // The other formats have already written to the probe from their callbacks. Only the second
    // network's interstitial and rewarded cases store a UnityRecorder in keep, and the cast below
    // is unchecked, so anything else must leave here.
    if (std::string(c.network) != "unityads" || std::string(c.format) == "banner") {
        return;
    }
    auto recorder = std::static_pointer_cast<UnityRecorder>(probe.keep);
    // Each call replays the whole recording, so settling twice after an answer would count that
    // answer twice. A test that reads more than once must do its earlier reads before the answer
    // arrives.
    for (const auto& call : recorder->calls) {
        if (call.rfind("loaded ", 0) == 0) {
            probe.Answer(true, "none", "");
        } else if (call.rfind("load failed ", 0) == 0) {
            // Steps over the prefix, the placement id and one space. For "load failed
            // Interstitial_Android TIMEOUT Some text" that is 12 + 20 + 1 characters, which leaves
            // "TIMEOUT Some text".
            const auto rest = call.substr(std::string("load failed ").size() + c.unit.size() + 1);
            const auto space = rest.find(' ');
            // Only the first space splits, so the message keeps its own spaces.
            probe.Answer(false, rest.substr(0, space), rest.substr(space + 1));
        }
    }
}

// Runs the same checks for each format. A test sets its options with Configure, starts the load
// with Load, moves the clock with Pass and then looks at the outcome through Read, which brings
// listener-based and callback-based formats to the same shape.
class AdLoad : public SandboxFixture, public ::testing::WithParamInterface<FormatCase> {
protected:
    // Both networks are made ready whichever one the case uses, so that no load is refused for
    // want of initialisation.
    void SetUp() override {
        InitGma();
        // This listener lives only until SetUp returns, so the clock is moved on here to let
        // initialisation finish while it still exists.
        UnityRecorder init;
        sdk->UnityAds().Initialize("1234567", false, &init);
        Pass(1.0);
        ASSERT_TRUE(sdk->UnityAds().IsInitialized());
    }
    // Returns as soon as the load has begun. Nothing is waited for until the test moves the clock.
    std::shared_ptr<Probe> Load() {
        auto probe = std::make_shared<Probe>();
        GetParam().start(*sdk, GetParam().unit, probe);
        return probe;
    }
    // Changes a setting for the case's own network and format only. The tests call it before Load
    // so that it governs that load.
    void Configure(const char* key, const char* value) {
        Set(GetParam().network, GetParam().format, key, value);
    }
    const Probe& Read(Probe& probe) {
        Settle(GetParam(), probe);
        return probe;
    }
};

TEST_P(AdLoad, Fills) {
    auto probe = Load();
    Pass(2.0);
    const Probe& p = Read(*probe);
    EXPECT_EQ(p.answers, 1);
    EXPECT_TRUE(p.ad);
    EXPECT_EQ(p.error, "none");
}

TEST_P(AdLoad, FailsWithTheConfiguredError) {
    // A fill rate of zero rules out an ad, so the error path is certain to be taken.
    Configure("fill_rate", "0");
    Configure("error_code", "timeout");
    Configure("error_message", "Configured \"timeout\".");
    auto probe = Load();
    Pass(2.0);
    const Probe& p = Read(*probe);
    EXPECT_EQ(p.answers, 1);
    EXPECT_FALSE(p.ad);
    // The same configured error is spelled differently by each API: "timeout", "TIMEOUT", or plain
    // "error" where no code is passed on.
    EXPECT_EQ(p.error, GetParam().errorName);
    EXPECT_EQ(p.message, "Configured \"timeout\".");
}

TEST_P(AdLoad, AnsweredWithNeitherAdNorErrorInItsFaultMode) {
    Configure("fault", "neither");
    auto probe = Load();
    Pass(2.0);
    const Probe& p = Read(*probe);
    // A future completes even with nothing to report, which counts as one answer. Listener and
    // callback formats have no call for this outcome, so they stay silent.
    EXPECT_EQ(p.answers, GetParam().neitherAnswers ? 1 : 0);
    EXPECT_FALSE(p.ad);
    EXPECT_EQ(p.error, "none");
}

TEST_P(AdLoad, CallbackNeverComesInItsFaultMode) {
    Configure("fault", "never");
    auto probe = Load();
    // Far longer than the 2 s in which the other tests expect their answer, so silence here is not
    // mere slowness.
    Pass(60.0);
    EXPECT_EQ(Read(*probe).answers, 0);
}

TEST_P(AdLoad, AnswersOnlyOnceTheLatencyHasPassedOnTheClock) {
    Configure("latency", "3");
    auto probe = Load();
    // The two passes bracket the 3 s latency: 2.8 s is short of it, and 2.8 + 0.3 = 3.1 s is just
    // beyond.
    Pass(2.8);
    EXPECT_EQ(Read(*probe).answers, 0);
    Pass(0.3);
    EXPECT_EQ(Read(*probe).answers, 1);
}

TEST_P(AdLoad, NoNetworkFailsWithANetworkError) {
    // Done after SetUp, so the networks are already initialised and only the load meets the lost
    // connection.
    app.SetInternetReachable(false);
    auto probe = Load();
    Pass(2.0);
    const Probe& p = Read(*probe);
    EXPECT_EQ(p.answers, 1);
    EXPECT_FALSE(p.ad);
    // Three spellings again: the first network's code, the second network's banner with no code,
    // and its other placements.
    const std::string expected = std::string(GetParam().network) == "gma"     ? "network_error"
                                 : std::string(GetParam().format) == "banner" ? "error"
                                                                              : "INTERNAL_ERROR";
    EXPECT_EQ(p.error, expected);
}

const std::string kProductionUnit = "ca-app-pub-1111111111111111/2222222222";

// Runs each AdLoad test once per row. The lambda turns the row's name into the test's suffix, so
// names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdLoad,
    ::testing::Values(
        FormatCase{"GmaBanner", "gma", "banner", kProductionUnit, Banner, true, "timeout"},
        FormatCase{"GmaInterstitial", "gma", "interstitial", kProductionUnit,
                   FullScreen<gma::InterstitialAd>, true, "timeout"},
        FormatCase{"GmaRewarded", "gma", "rewarded", kProductionUnit, FullScreen<gma::RewardedAd>,
                   true, "timeout"},
        FormatCase{"GmaRewardedInterstitial", "gma", "rewarded_interstitial", kProductionUnit,
                   FullScreen<gma::RewardedInterstitialAd>, true, "timeout"},
        FormatCase{"GmaAppOpen", "gma", "app_open", kProductionUnit, FullScreen<gma::AppOpenAd>,
                   true, "timeout"},
        FormatCase{"GmaNative", "gma", "native", kProductionUnit, Native, false, "timeout"},
        FormatCase{"UnityInterstitial", "unityads", "interstitial", "Interstitial_Android",
                   Placement, false, "TIMEOUT"},
        FormatCase{"UnityRewarded", "unityads", "rewarded", "Rewarded_Android", Placement, false,
                   "TIMEOUT"},
        FormatCase{"UnityBanner", "unityads", "banner", "Banner_Android", UnityBannerLoad, false,
                   "error"}),
    [](const auto& info) { return std::string(info.param.name); });

// The public test ids fill whatever the configuration file says, as the real test units
// do; a setting made at run time applies to them too.
class TestUnitLoad : public SandboxFixture {};

TEST_F(TestUnitLoad, PublicTestUnitsFillWhateverTheFileSays) {
    sandbox::SandboxConfig config;
    for (auto format : {sandbox::AdFormat::Interstitial, sandbox::AdFormat::Rewarded,
                        sandbox::AdFormat::AppOpen}) {
        // Either setting alone would keep an ad away, so an ad for a test unit shows that both
        // were passed over.
        config.Format(sandbox::Network::Gma, format).fillRate = 0.0;
        config.Format(sandbox::Network::Gma, format).fault = sandbox::FaultMode::Neither;
    }
    // Builds the sandbox anew from this configuration, so initialisation has to follow it.
    MakeSandbox(config);
    InitGma();
    auto interstitial = std::make_shared<Probe>();
    auto rewarded = std::make_shared<Probe>();
    auto appOpen = std::make_shared<Probe>();
    FullScreen<gma::InterstitialAd>(*sdk, std::string(gma::kTestInterstitialAndroid), interstitial);
    FullScreen<gma::RewardedAd>(*sdk, std::string(gma::kTestRewardedIOS), rewarded);
    FullScreen<gma::AppOpenAd>(*sdk, std::string(gma::kTestAppOpenAndroid), appOpen);
    Pass(2.0);
    EXPECT_TRUE(interstitial->ad);
    EXPECT_TRUE(rewarded->ad);
    EXPECT_TRUE(appOpen->ad);
}

struct RunTimeSettingCase {
    const char* name;
    const char* key;
    const char* value;
    // Tells the "never" and "neither" faults apart, since both leave the probe without an ad: 0
    // for the first, 1 for the second.
    int answers;  // the load's answers after its latency
    bool ad;
};

class TestUnitRunTimeSetting : public SandboxFixture,
                               public ::testing::WithParamInterface<RunTimeSettingCase> {};

TEST_P(TestUnitRunTimeSetting, AppliesToPublicTestUnits) {
    InitGma();
    // Set on the running sandbox, unlike the configuration handed over at construction in the test
    // above.
    Set("gma", "interstitial", GetParam().key, GetParam().value);
    auto probe = std::make_shared<Probe>();
    FullScreen<gma::InterstitialAd>(*sdk, std::string(gma::kTestInterstitialAndroid), probe);
    Pass(2.0);
    EXPECT_EQ(probe->answers, GetParam().answers);
    EXPECT_EQ(probe->ad, GetParam().ad);
    // The other formats keep filling their test units.
    auto appOpen = std::make_shared<Probe>();
    // Touches only app open, so the interstitial setting made above is still in force when this
    // load fills.
    Set("gma", "app_open", "fill_rate", "1");
    FullScreen<gma::AppOpenAd>(*sdk, std::string(gma::kTestAppOpenAndroid), appOpen);
    Pass(2.0);
    EXPECT_TRUE(appOpen->ad);
}

INSTANTIATE_TEST_SUITE_P(Settings, TestUnitRunTimeSetting,
                         ::testing::Values(RunTimeSettingCase{"NoFill", "fill_rate", "0", 1, false},
                                           RunTimeSettingCase{"Never", "fault", "never", 0, false},
                                           RunTimeSettingCase{"Neither", "fault", "neither", 1,
                                                              false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Jitter draws each load's latency from the seed: loads asked in turn may answer out of
// order, and the same seed gives the same order.
TEST_F(TestUnitLoad, LatencyJitterLetsAnswersArriveOutOfOrderTheSameWayEachRun) {
    // Starts from a new sandbox on each call, so the random draws begin again from the same seed.
    // Returns the load numbers in the order their answers came.
    auto order = [&] {
        MakeSandbox(sandbox::SandboxConfig{});
        InitGma();
        Set("gma", "interstitial", "latency", "0.1");
        Set("gma", "interstitial", "latency_jitter", "2");
        // Shared with the callbacks, so it stays valid for as long as one of them exists.
        auto answered = std::make_shared<std::vector<int>>();
        for (int i = 0; i < 8; ++i) {
            gma::InterstitialAd::Load(sdk->Gma(), kProductionUnit, {})
                .OnCompletion([answered, i](const auto&) { answered->push_back(i); });
            // Runs a frame without moving the clock, so all eight loads start at the same time and
            // only the jitter separates their answers.
            Frame(0.0);
        }
        // Longer than the 0.1 s latency and the 2 s jitter together, so each load has answered by
        // then.
        Pass(3.0);
        return *answered;
    };
    const std::vector<int> first = order();
    // Checked first because a run with missing answers could still look ordered or repeatable.
    ASSERT_EQ(first.size(), 8u);
    EXPECT_FALSE(std::ranges::is_sorted(first)) << "some answer overtook an earlier load";
    EXPECT_EQ(first, order());
}

// Every initialisation, load and show call is logged, whatever its outcome.
TEST_F(TestUnitLoad, TheRequestLogListsWhatTheNetworksWereAsked) {
    EXPECT_TRUE(sdk->Core().Requests().empty());
    InitGma();
    FullScreen<gma::InterstitialAd>(*sdk, kProductionUnit, std::make_shared<Probe>());
    // The second network is not initialised here and no listener is given, yet the call must still
    // be logged.
    sdk->UnityAds().Load("Interstitial_Android", nullptr);
    const std::vector<std::string> expected{"gma initialize",
                                            std::string("gma load interstitial ") + kProductionUnit,
                                            "unityads load Interstitial_Android"};
    // Compares the whole list, so the order counts and an extra entry fails too. No time passes
    // beforehand, so loads must be logged when asked for and not when answered.
    EXPECT_EQ(sdk->Core().Requests(), expected);
}

TEST_F(TestUnitLoad, LoadsBeforeInitialisationAreRefusedAtOnce) {
    auto future = gma::InterstitialAd::Load(sdk->Gma(), kProductionUnit, {});
    // The clock has not moved since the call, so the future must already be complete when Load
    // returns it.
    ASSERT_EQ(future.Status(), gma::kFutureStatusComplete);
    EXPECT_EQ(future.Error(), gma::kAdErrorCodeUninitialized);
    EXPECT_EQ(future.Result()->ad, nullptr);
}

TEST_F(TestUnitLoad, SameSeedGivesTheSameFills) {
    // Loads sixteen ads at an even chance in a new sandbox and writes the outcome as one character
    // each, so "F-F" would mean filled, empty, filled.
    auto fills = [&] {
        MakeSandbox(sandbox::SandboxConfig{});
        InitGma();
        Set("gma", "interstitial", "fill_rate", "0.5");
        std::vector<std::shared_ptr<Probe>> probes;
        for (int i = 0; i < 16; ++i) {
            probes.push_back(std::make_shared<Probe>());
            FullScreen<gma::InterstitialAd>(*sdk, kProductionUnit, probes.back());
        }
        Pass(2.0);
        std::string pattern;
        for (const auto& p : probes) {
            pattern += p->ad ? 'F' : '-';
        }
        return pattern;
    };
    const std::string first = fills();
    EXPECT_EQ(first, fills());
    // Both outcomes must occur, since a pattern of all fills or all misses would repeat whatever
    // the seed did.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(TestUnitLoad, BannerLoadWhileLoadingIsRefused) {
    InitGma();
    gma::BannerView view(sdk->Gma(), kProductionUnit, gma::AdSize::kMediumRectangle,
                         gma::AdPosition::kTop);
    auto first = view.LoadAd({});
    // Asked for before any time passes, so the first load is still pending.
    auto second = view.LoadAd({});
    EXPECT_EQ(second.Status(), gma::kFutureStatusComplete);
    EXPECT_EQ(second.Error(), gma::kAdErrorCodeLoadInProgress);
    Pass(2.0);
    // The refusal must not disturb the load already under way.
    EXPECT_EQ(first.Error(), gma::kAdErrorCodeNone);
    EXPECT_TRUE(view.IsLoaded());
}

}  // namespace
}  // namespace fo::testing
