/*
 * Drives the in-app review flow, a request followed by a launch, against two kinds of manager. The
 * sandbox tests use a simulated store whose answers arrive after a latency, so a pump updates it
 * every frame while the review polls from its routine. The scripted tests swap in a client that
 * fails or completes at a chosen step. Both supply managers through SetReviewClients before
 * ShowInAppReview is called, then advance frames and check the running routines, the log and the
 * dialogs or launches counted. The review is expected to store nothing.
 */
#include "extras/InAppReview.h"

#include "ExtrasFixture.h"
#include "platform/engine/EngineSystem.h"
#include "platform/sdk/sandbox/SandboxCore.h"

#include <optional>

namespace extras::test {
namespace {

using fo::review::ReviewErrorCode;
using fo::review::ReviewStatus;

// Runs the sandbox store's due operations once a frame, as the game's SDK pump does.
class SandboxPump final : public fo::EngineSystem {
public:
    // Keeps a reference, so the core has to outlive the pump.
    explicit SandboxPump(fo::sandbox::SandboxCore& core) : core_(core) {}
    void OnFrame(fo::Engine&) override { core_.Update(); }

private:
    fo::sandbox::SandboxCore& core_;
};

class InAppReviewTest : public ExtrasTest {
protected:
    // The base fixture and the members below are built before this body runs, so the engine, store
    // and pump are ready to be joined here.
    InAppReviewTest() {
        engine.AddSystem(&pump);
        review = engine.CreateObject("Review")->AddComponent<InAppReview>();
        review->SetReviewClients(SandboxReviewClients(reviewStore));
        Frames(1);
    }
    // The review's manager may still be running; it goes before the store it talks to.
    ~InAppReviewTest() override {
        // The engine goes first, while the store its managers use still exists; the pump is then
        // unregistered before the core it updates closes. The base destructor calls Shutdown
        // again, so a second call has to be harmless.
        engine.Shutdown();
        engine.RemoveSystem(&pump);
        core.Shutdown();
    }

    // The order of these members matters: reviewStore and pump both take a reference to core, so
    // it is built before them and destroyed after them.
    fo::sandbox::SandboxCore core{clock, engine.dispatcher(), app, fo::sandbox::SandboxConfig{}};
    fo::review::ReviewStore reviewStore{core};
    SandboxPump pump{core};
    InAppReview* review = nullptr;
};

TEST_F(InAppReviewTest, RequestThenLaunchCompleteWhenPolledFrameByFrame) {
    // One second is four frames for each step. The checks below fall at 0.75 s, 1.75 s, 2.5 s and
    // 3 s: request pending, launch pending, dialog shown, routine over.
    core.Config().review.latency = 1.0;
    review->ShowInAppReview();
    Frames(3);  // 0.75 s: the request is still pending
    EXPECT_EQ(review->RunningRoutineCount(), 1);
    EXPECT_EQ(reviewStore.DialogsShown(), 0);
    Frames(4);  // past the request's second, then well into the launch's
    EXPECT_EQ(reviewStore.DialogsShown(), 0) << "the launch waits out its own latency";
    EXPECT_EQ(review->RunningRoutineCount(), 1);
    Frames(3);
    EXPECT_EQ(reviewStore.DialogsShown(), 1);
    Frames(2);  // the completion is seen on the next poll, then one frame more
    EXPECT_EQ(review->RunningRoutineCount(), 0);
    EXPECT_TRUE(log.Contains("InAppReview: the review flow finished"));
    EXPECT_TRUE(store.Entries().empty()) << "nothing is stored";
}

TEST_F(InAppReviewTest, EachCallRunsAReviewWithItsOwnManager) {
    review->ShowInAppReview();
    Frames(1);
    // The first review is still waiting on its request, so the second runs beside it instead of
    // replacing it or being turned away.
    review->ShowInAppReview();
    EXPECT_EQ(review->RunningRoutineCount(), 2);
    // Twelve frames are 3 s, which must cover the request and launch latency of the default
    // configuration for both reviews.
    Frames(12);
    EXPECT_EQ(review->RunningRoutineCount(), 0);
    EXPECT_EQ(reviewStore.DialogsShown(), 2);
    EXPECT_EQ(log.Count("InAppReview: the review flow finished"), 2);
}

TEST_F(InAppReviewTest, LeavingTheSceneMidReviewDropsIt) {
    review->ShowInAppReview();
    Frames(1);
    // The object is destroyed while the request is pending. The pump keeps updating the store
    // afterwards, so the request can still fall due, but no routine is left to go on to the
    // launch.
    engine.Destroy(&review->gameObject());
    Frames(12);
    EXPECT_EQ(reviewStore.DialogsShown(), 0) << "the request's answer reaches no one";
}

// Each case sets one cause and leaves the other neutral: Offline forces no error, so its
// network_error comes from reachability alone, while NoStore stays online and forces the error.
struct SandboxFailure {
    const char* name;
    ReviewErrorCode forced;
    bool online;
    const char* logged;
};

class InAppReviewSandboxFailure : public InAppReviewTest,
                                  public ::testing::WithParamInterface<SandboxFailure> {};

TEST_P(InAppReviewSandboxFailure, AFailedRequestEndsWithoutLaunching) {
    core.Config().review.error = GetParam().forced;
    app.SetInternetReachable(GetParam().online);
    review->ShowInAppReview();
    Frames(8);
    EXPECT_EQ(review->RunningRoutineCount(), 0);
    EXPECT_EQ(reviewStore.DialogsShown(), 0);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, GetParam().logged));
    // A failed request must not also report success, so the finishing message is checked for
    // absence.
    EXPECT_FALSE(log.Contains("the review flow finished"));
}

INSTANTIATE_TEST_SUITE_P(Errors, InAppReviewSandboxFailure,
                         ::testing::Values(SandboxFailure{"Offline", ReviewErrorCode::kNoError,
                                                          false, "request failed: network_error"},
                                           SandboxFailure{"NoStore",
                                                          ReviewErrorCode::kPlayStoreNotFound, true,
                                                          "request failed: play_store_not_found"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A manager whose every step is scripted: an immediate error, or a pending step that ends
// after `pendingPolls` polls with `completion` as its error.
struct Script {
    // Left at their defaults, all the errors mean success, so a case names just the step it wants
    // to break. A launch error is reached only if init and both request fields succeed.
    ReviewErrorCode init = ReviewErrorCode::kNoError;
    ReviewErrorCode request = ReviewErrorCode::kNoError;
    ReviewErrorCode requestCompletion = ReviewErrorCode::kNoError;
    ReviewErrorCode launch = ReviewErrorCode::kNoError;
    ReviewErrorCode launchCompletion = ReviewErrorCode::kNoError;
    // The number of polls that still answer pending; the one after them gives the result.
    int pendingPolls = 2;
};

// Kept outside the client so that the test can read the counts without access to the client, which
// is handed over to the review.
struct Journal {
    int requests = 0;
    int launches = 0;
    int polls = 0;
};

class ScriptedClient final : public ReviewClient {
public:
    // The script is copied, but the journal is shared with the fixture and must outlive any call
    // to the client.
    ScriptedClient(Script script, Journal& journal) : script_(script), journal_(journal) {}

    ReviewErrorCode Init() override { return script_.init; }
    ReviewErrorCode RequestReviewFlow() override {
        // Counted before the outcome is known, so a refused call counts too. The launch does the
        // same, which is why LaunchRefused expects one launch.
        ++journal_.requests;
        if (script_.request == ReviewErrorCode::kNoError) {
            Begin(ReviewStatus::kRequestFlowPending, ReviewStatus::kRequestFlowCompleted,
                  script_.requestCompletion);
        }
        return script_.request;
    }
    ReviewErrorCode LaunchReviewFlow() override {
        ++journal_.launches;
        if (script_.launch == ReviewErrorCode::kNoError) {
            Begin(ReviewStatus::kLaunchFlowPending, ReviewStatus::kLaunchFlowCompleted,
                  script_.launchCompletion);
        }
        return script_.launch;
    }
    // Each poll moves the script on by one. With pendingPolls at 2, Begin sets the counter to 3:
    // polls one and two answer pending, the third brings it to 0 and settles the step. Later polls
    // repeat that answer, because the counter stays at 0.
    ReviewErrorCode GetReviewStatus(ReviewStatus& status) const override {
        ++journal_.polls;
        if (pollsLeft_ > 0 && --pollsLeft_ == 0) {
            // A step that ends in error leaves no completed status, so a caller has to look at the
            // returned error to tell failure from waiting.
            status_ = ending_ == ReviewErrorCode::kNoError ? done_ : ReviewStatus::kUnknown;
            error_ = ending_;
        }
        status = status_;
        return error_;
    }

private:
    void Begin(ReviewStatus pending, ReviewStatus done, ReviewErrorCode ending) {
        status_ = pending;
        done_ = done;
        ending_ = ending;
        // The extra one is for the poll that delivers the result, since the counter drops before
        // it is tested.
        pollsLeft_ = script_.pendingPolls + 1;
    }

    Script script_;
    Journal& journal_;
    // Mutable because GetReviewStatus is const in the interface, yet here each poll advances the
    // script.
    mutable ReviewStatus status_ = ReviewStatus::kUnknown;
    mutable ReviewErrorCode error_ = ReviewErrorCode::kNoError;
    ReviewStatus done_ = ReviewStatus::kUnknown;
    ReviewErrorCode ending_ = ReviewErrorCode::kNoError;
    mutable int pollsLeft_ = 0;
};

struct ScriptedCase {
    const char* name;
    Script script;
    // Calls to LaunchReviewFlow, not dialogs: 0 when the review stops at init or the request, 1
    // once the launch is tried, even if it is refused.
    int launches;
    const char* logged;  // null: the review finishes
};

class InAppReviewScripted : public ExtrasTest, public ::testing::WithParamInterface<ScriptedCase> {
protected:
    InAppReviewScripted() {
        review = engine.CreateObject("Review")->AddComponent<InAppReview>();
        // A factory, not a client: each call builds a fresh one, with its script at the start,
        // that reports to the fixture's journal.
        review->SetReviewClients(
            [this] { return std::make_unique<ScriptedClient>(GetParam().script, journal); });
        Frames(1);
    }
    InAppReview* review = nullptr;
    Journal journal;
};

TEST_P(InAppReviewScripted, EveryErrorEndsTheReviewQuietly) {
    const ScriptedCase& c = GetParam();
    review->ShowInAppReview();
    // Each step settles on its third poll, so a full review needs six; at one poll a frame, ten
    // frames leave room to finish.
    Frames(10);
    EXPECT_EQ(review->RunningRoutineCount(), 0);
    EXPECT_EQ(journal.launches, c.launches);
    if (c.logged) {
        EXPECT_TRUE(log.Contains(fo::LogLevel::Warning, c.logged));
        EXPECT_FALSE(log.Contains("the review flow finished"));
    } else {
        EXPECT_TRUE(log.Contains("the review flow finished"));
    }
    EXPECT_TRUE(store.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InAppReviewScripted,
    ::testing::Values(ScriptedCase{"Completes", {}, 1, nullptr},
                      ScriptedCase{"InitFails",
                                   {.init = ReviewErrorCode::kInternalError},
                                   0,
                                   "request failed: internal_error"},
                      ScriptedCase{"RequestRefused",
                                   {.request = ReviewErrorCode::kInvalidRequest},
                                   0,
                                   "request failed: invalid_request"},
                      ScriptedCase{"RequestEndsInError",
                                   {.requestCompletion = ReviewErrorCode::kNetworkError},
                                   0,
                                   "request failed: network_error"},
                      ScriptedCase{"LaunchRefused",
                                   {.launch = ReviewErrorCode::kInvalidRequest},
                                   1,
                                   "launch failed: invalid_request"},
                      ScriptedCase{"LaunchEndsInError",
                                   {.launchCompletion = ReviewErrorCode::kInternalError},
                                   1,
                                   "launch failed: internal_error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtrasTest, AReviewWithoutManagersLogsAndEnds) {
    auto* review = engine.CreateObject("Review")->AddComponent<InAppReview>();
    Frames(1);
    review->ShowInAppReview();
    // Checked without running another frame: with no factory set, the call itself logs the error
    // and leaves no routine behind.
    EXPECT_EQ(review->RunningRoutineCount(), 0);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no review manager"));
}

}  // namespace
}  // namespace extras::test
