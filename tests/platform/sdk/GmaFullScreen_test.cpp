// Showing the primary network's full-screen ads: single use, the screen held until closed,
// rewards only for videos watched to the end, and the configured faults.

#include "SandboxFixture.h"

#include "platform/sdk/gma/FullScreenAds.h"

#include <mutex>
#include <vector>

namespace fo::testing {
namespace {

// The ad's events as lines, in the order raised (on the worker thread).
class EventLog {
public:
    // The braces fill the handlers by position: paid, impression, clicked, opened, closed, failed.
    // The four without arguments look alike to the compiler, so a swapped pair would still build
    // and log the wrong words.
    gma::FullScreenContentEvents Events() {
        return {[this](const gma::AdValue& v) {
                    Add("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
                },
                [this] { Add("impression"); },
                [this] { Add("clicked"); },
                [this] { Add("opened"); },
                [this] { Add("closed"); },
                [this](const gma::AdError& e) {
                    // A show failure set up with its own text reads "failed internal_error Video
                    // player broke.", so tests can match the code alone by prefix.
                    Add("failed " + std::string(ToString(e.code)) + " " + e.message);
                }};
    }
    gma::UserEarnedRewardCallback Reward() {
        return [this](const gma::AdReward& r) {
            // The cast drops any fraction of the amount; 25 of type gems becomes "reward 25 gems".
            Add("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        };
    }
    // Returns a copy made under the lock, so a test can walk the lines while the worker is still
    // adding to them.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Works on the copy from Lines and takes no lock itself; holding the mutex here while calling
    // Lines would lock it twice from one thread.
    int Count(const std::string& prefix) {
        int n = 0;
        for (const auto& line : Lines()) {
            // With a start position of 0, rfind matches only at the beginning of the line, so
            // "failed not_ready" counts whatever message follows.
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

private:
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class GmaFullScreen : public SandboxFixture {
protected:
    // Ads are loaded by every test built on this fixture, so the network is initialised before
    // each test body.
    void SetUp() override { InitGma(); }

    // Starts the load, runs 2 s for it to complete, and attaches the log to the ad. It returns a
    // value, so it can only use EXPECT checks; a failed load comes back as null and the caller has
    // to stop on it.
    template <typename Ad>
    std::shared_ptr<Ad> LoadAd(std::string_view unit) {
        auto future = Ad::Load(sdk->Gma(), std::string(unit), {});
        Pass(2.0);
        EXPECT_EQ(future.Status(), gma::kFutureStatusComplete);
        // Result is null while a future is pending, so it is tested before the ad is read from it.
        auto ad = future.Result() ? future.Result()->ad : nullptr;
        EXPECT_NE(ad, nullptr);
        if (ad) {
            ad->SetFullScreenContentEvents(log.Events());
        }
        return ad;
    }
    // Finds the concrete type by casting, because the two rewarded formats take a reward callback
    // and the other two don't. The ad must be non-null and one of these four types, as the last
    // cast is used without a test.
    gma::Future<void> Show(const std::shared_ptr<gma::FullScreenAd>& ad) {
        if (auto* a = dynamic_cast<gma::InterstitialAd*>(ad.get())) {
            return a->Show();
        }
        if (auto* a = dynamic_cast<gma::AppOpenAd*>(ad.get())) {
            return a->Show();
        }
        if (auto* a = dynamic_cast<gma::RewardedAd*>(ad.get())) {
            return a->Show(log.Reward());
        }
        return dynamic_cast<gma::RewardedInterstitialAd*>(ad.get())->Show(log.Reward());
    }

    // Shared by all ads loaded in one test, so counts add up across them.
    EventLog log;
};

// One row of the format table: name becomes the test's suffix, format is the key used for settings
// and for IsAdShowing, and load makes an ad of that type.
struct Format {
    const char* name;
    const char* format;
    // Takes the fixture as an argument because the table is built before any fixture object
    // exists.
    std::function<std::shared_ptr<gma::FullScreenAd>(GmaFullScreen&)> load;
};

class GmaFullScreenFormat : public GmaFullScreen, public ::testing::WithParamInterface<Format> {
public:
    // LoadAd is protected and the table's lambdas are not members, so they reach it through this
    // public function. The downcast holds because TEST_P bodies pass themselves, and they derive
    // from GmaFullScreenFormat.
    template <typename Ad>
    static std::shared_ptr<gma::FullScreenAd> Loader(GmaFullScreen& f, std::string_view unit) {
        return static_cast<GmaFullScreenFormat&>(f).LoadAd<Ad>(unit);
    }
};

// GoogleTest finds this by argument lookup and prints the name for a parameter instead of its raw
// bytes.
void PrintTo(const Format& f, std::ostream* os) {
    *os << f.name;
}

TEST_P(GmaFullScreenFormat, SecondShowOfTheSameAdIsRefused) {
    auto ad = GetParam().load(*this);
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(ad->CanShowAd());
    auto first = Show(ad);
    Frame();
    EXPECT_EQ(first.Error(), gma::kAdErrorCodeNone);
    EXPECT_FALSE(ad->CanShowAd());
    // The first ad is closed so that the screen is free; the refusal below can then only come from
    // the ad having been used.
    ASSERT_TRUE(sdk->CloseAd() == std::nullopt);
    Frame();

    auto second = Show(ad);
    // No frame runs between the call and this check, so the refusal must complete at once.
    ASSERT_EQ(second.Status(), gma::kFutureStatusComplete);
    EXPECT_EQ(second.Error(), gma::kAdErrorCodeAdAlreadyUsed);
    Frame();
    EXPECT_EQ(log.Count("opened"), 1);
    EXPECT_EQ(sdk->IsAdShowing(GetParam().format), false);
}

TEST_P(GmaFullScreenFormat, CoversTheScreenUntilClosedAfterItsTime) {
    Set("gma", GetParam().format, "close_after", "4");
    auto ad = GetParam().load(*this);
    ASSERT_NE(ad, nullptr);
    Show(ad);
    Frame();
    EXPECT_EQ(sdk->IsAdShowing(GetParam().format), true);
    auto lines = log.Lines();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "opened");
    EXPECT_EQ(lines[1], "impression");
    EXPECT_EQ(lines[2].rfind("paid ", 0), 0u) << lines[2];
    // The first frame plus 3.8 s still falls short of the 4 s set above; a further 0.3 s takes the
    // total past 4.1 s, where the ad must have closed.
    Pass(3.8);
    EXPECT_EQ(sdk->IsAdShowing(GetParam().format), true);
    EXPECT_EQ(log.Count("closed"), 0);
    Pass(0.3);
    EXPECT_EQ(sdk->IsAdShowing(GetParam().format), false);
    EXPECT_EQ(log.Count("closed"), 1);
}

TEST_P(GmaFullScreenFormat, StaysUpWithoutATimeUntilTheCloseControl) {
    // Zero turns the timer off instead of closing at once, so the ad is still up after 120 s.
    Set("gma", GetParam().format, "close_after", "0");
    auto ad = GetParam().load(*this);
    ASSERT_NE(ad, nullptr);
    Show(ad);
    Pass(120.0);
    EXPECT_EQ(sdk->IsAdShowing(GetParam().format), true);
    EXPECT_FALSE(sdk->CloseAd().has_value());
    Frame();
    EXPECT_EQ(sdk->IsAdShowing(GetParam().format), false);
    EXPECT_EQ(log.Count("closed"), 1);
    EXPECT_TRUE(sdk->CloseAd().has_value());  // nothing left to close
}

TEST_P(GmaFullScreenFormat, ConfiguredShowFailureRaisesFailedToShow) {
    Set("gma", GetParam().format, "show_failure", "true");
    Set("gma", GetParam().format, "show_error_message", "Video player broke.");
    auto ad = GetParam().load(*this);
    ASSERT_NE(ad, nullptr);
    auto shown = Show(ad);
    Frame();
    EXPECT_EQ(shown.Error(), gma::kAdErrorCodeInternalError);
    // Comparing the whole list also shows that a failed show raises neither "opened" nor "closed".
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"failed internal_error Video player broke."}));
    EXPECT_EQ(sdk->IsAdShowing(GetParam().format), false);
    // A show that fails this way uses the ad up, unlike one refused because another ad has the
    // screen.
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_P(GmaFullScreenFormat, DestroyedAdRaisesNothingMore) {
    // Events wait in the dispatcher, so the destroy surely comes before they run.
    sdk->Gma().SetRaiseAdEventsOnMainThread(true);
    auto ad = GetParam().load(*this);
    ASSERT_NE(ad, nullptr);
    Show(ad);
    // Called before any frame, while the events of the show are still queued; those must be
    // dropped, as must anything the later WatchAd would raise.
    ad->Destroy();
    Frame();
    sdk->WatchAd("complete");
    Frame();
    EXPECT_TRUE(log.Lines().empty());
}

// Runs each TEST_P above once per format. The last argument supplies the test names, which
// GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(
    Formats, GmaFullScreenFormat,
    ::testing::Values(Format{"Interstitial", "interstitial",
                             [](GmaFullScreen& f) {
                                 return GmaFullScreenFormat::Loader<gma::InterstitialAd>(
                                     f, gma::kTestInterstitialAndroid);
                             }},
                      Format{"Rewarded", "rewarded",
                             [](GmaFullScreen& f) {
                                 return GmaFullScreenFormat::Loader<gma::RewardedAd>(
                                     f, gma::kTestRewardedAndroid);
                             }},
                      Format{"RewardedInterstitial", "rewarded_interstitial",
                             [](GmaFullScreen& f) {
                                 return GmaFullScreenFormat::Loader<gma::RewardedInterstitialAd>(
                                     f, gma::kTestRewardedInterstitialAndroid);
                             }},
                      Format{"AppOpen", "app_open",
                             [](GmaFullScreen& f) {
                                 return GmaFullScreenFormat::Loader<gma::AppOpenAd>(
                                     f, gma::kTestAppOpenAndroid);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

class GmaRewarded : public GmaFullScreen {};

TEST_F(GmaRewarded, WatchedToTheEndGrantsTheRewardBeforeClosing) {
    Set("gma", "rewarded", "reward_amount", "25");
    Set("gma", "rewarded", "reward_type", "gems");
    auto ad = LoadAd<gma::RewardedAd>(gma::kTestRewardedAndroid);
    ad->Show(log.Reward());
    Pass(20.0);  // closes itself after 15 s, watched as configured
    auto lines = log.Lines();
    // The two checks below index from the end, which needs at least two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "reward 25 gems");
    EXPECT_EQ(lines.back(), "closed");
}

TEST_F(GmaRewarded, SkippedGivesNoRewardCallback) {
    auto ad = LoadAd<gma::RewardedAd>(gma::kTestRewardedAndroid);
    ad->Show(log.Reward());
    Frame();
    EXPECT_FALSE(sdk->WatchAd("skip").has_value());
    Frame();
    EXPECT_EQ(log.Count("reward"), 0);
    EXPECT_EQ(log.Count("closed"), 1);
}

TEST_F(GmaRewarded, ConfiguredSkipAppliesToTheCloseControlAndTheTimer) {
    Set("gma", "rewarded_interstitial", "watch", "skip");
    auto timed = LoadAd<gma::RewardedInterstitialAd>(gma::kTestRewardedInterstitialAndroid);
    timed->Show(log.Reward());
    // Outlasts the 15 s display time, so the timer closes this ad and leaves the screen free for
    // the second one.
    Pass(16.0);
    auto closedByControl =
        LoadAd<gma::RewardedInterstitialAd>(gma::kTestRewardedInterstitialAndroid);
    closedByControl->Show(log.Reward());
    Frame();
    sdk->CloseAd();
    Frame();
    EXPECT_EQ(log.Count("reward"), 0);
    // One close comes from the timer and one from the control; both ads write to the same log.
    EXPECT_EQ(log.Count("closed"), 2);
}

TEST_F(GmaRewarded, DuplicateFaultRaisesRewardAndClosedTwice) {
    // The fault doubles the reward and the close but not the opening, which is the case a reward
    // handler has to count only once.
    Set("gma", "rewarded", "fault", "duplicate");
    auto ad = LoadAd<gma::RewardedAd>(gma::kTestRewardedAndroid);
    ad->Show(log.Reward());
    Frame();
    sdk->WatchAd("complete");
    Frame();
    EXPECT_EQ(log.Count("reward"), 2);
    EXPECT_EQ(log.Count("closed"), 2);
    EXPECT_EQ(log.Count("opened"), 1);
}

TEST_F(GmaRewarded, AShowWhileAnotherAdCoversTheScreenFails) {
    auto rewarded = LoadAd<gma::RewardedAd>(gma::kTestRewardedAndroid);
    auto interstitial = LoadAd<gma::InterstitialAd>(gma::kTestInterstitialAndroid);
    rewarded->Show(log.Reward());
    // Called with no frame in between, so the first Show must claim the screen itself and not on
    // the next frame.
    auto refused = interstitial->Show();
    Frame();
    EXPECT_EQ(refused.Error(), gma::kAdErrorCodeNotReady);
    EXPECT_EQ(log.Count("failed not_ready"), 1);
    EXPECT_TRUE(interstitial->CanShowAd());  // not used up: it never got the screen
    EXPECT_EQ(sdk->IsAdShowing("rewarded"), true);
    EXPECT_EQ(sdk->IsAdShowing("interstitial"), false);
}

TEST_F(GmaRewarded, ClickOnTheShowingAdRaisesClicked) {
    auto ad = LoadAd<gma::RewardedAd>(gma::kTestRewardedAndroid);
    // With no ad up, the click returns an error; the same call after Show returns none.
    EXPECT_TRUE(sdk->Core().ClickShowingAd().has_value());
    ad->Show(log.Reward());
    EXPECT_FALSE(sdk->Core().ClickShowingAd().has_value());
    Frame();
    EXPECT_EQ(log.Count("clicked"), 1);
}

}  // namespace
}  // namespace fo::testing
