// Consent gathering over the sandbox consent SDK, without the rest of the ad layer.

#include "ads/ConsentController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fo::test {
namespace {

using ump::ConsentStatus;

// Runs consent gathering from a given launch state to its answer, against the sandbox SDK and a
// deterministic clock. A test fills config and store first, then Boot builds the SDK on them,
// registers it with the engine and creates the controller. Gather starts the request, RunFor moves
// frames on and notes whether a form appeared, and answers collects what the callback was told.
// The engine holds a plain pointer to the SDK, so the destructor has to detach the SDK before
// either is freed.
class ConsentControllerTest : public ::testing::Test {
protected:
    ConsentControllerTest() {
        // Process id and test name keep tests that run side by side out of each other's files. The
        // name of a parameterised test contains a slash, so create_directories is needed to make
        // both levels.
        dataDir = std::filesystem::temp_directory_path() /
                  ("fo-consent-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataDir);
    }
    ~ConsentControllerTest() override {
        // sdk is null in a test that never calls Boot. Otherwise it leaves the engine and shuts
        // down first, and is freed only after the engine, whose services came from it. The
        // directory goes last, when nothing uses it any more.
        if (sdk) {
            engine->RemoveSystem(sdk.get());
            sdk->Core().Shutdown();
        }
        engine.reset();
        sdk.reset();
        std::filesystem::remove_all(dataDir);
    }

    void Boot() {
        sdk =
            std::make_unique<SdkSandbox>(clock, engine->dispatcher(), app, store, dataDir, config);
        engine->AddSystem(sdk.get());
        // The services are registered before the controller exists, so the controller can find the
        // consent SDK from the start.
        sdk->ProvideServices(engine->services());
        controller = engine->CreateObject("ConsentController")->AddComponent<ConsentController>();
    }
    void Gather() {
        // Answers are appended, not overwritten, so a callback that fires twice shows up as a size
        // of 2.
        controller->GatherConsent(
            [this](const std::optional<std::string>& error) { answers.push_back(error); });
    }
    // Until the gathering has answered, through the form when one is needed.
    void RunFor(double seconds) {
        // 1/64 is exact in binary floating point, so t adds up without rounding: RunFor(3.0) makes
        // 192 frames and RunFor(1.0 / 64.0) makes one.
        for (double t = 0; t < seconds; t += 1.0 / 64.0) {
            engine->AdvanceFrames(1, 1.0 / 64.0);
            // Lets the SDK finish its outstanding work before the next frame, so the outcome does
            // not hang on real time.
            sdk->WaitIdle();
            // The form can open and close again during the run, so the flag is latched in each
            // frame; a look at the end would miss it.
            formSeen = formSeen || sdk->Consent().IsFormShowing();
        }
    }
    ConsentStatus Status() const { return sdk->Consent().GetConsentStatus(); }

    LogCapture log;
    DeterministicClock clock;
    AppServices app;
    MemoryStore store;
    std::filesystem::path dataDir;
    sandbox::SandboxConfig config;
    std::unique_ptr<SdkSandbox> sdk;
    // Built from clock, which must stay declared above it because members are initialised in
    // declaration order.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
    ConsentController* controller = nullptr;
    std::vector<std::optional<std::string>> answers;
    bool formSeen = false;
};

// Region, answer, stored and online describe the launch; form, error, after and canRequestAds are
// the expected results.
struct GatherCase {
    const char* name;
    sandbox::ConsentRegion region;
    sandbox::ConsentAnswer answer;
    ConsentStatus stored;
    bool online;
    bool form;
    std::optional<std::string> error;
    ConsentStatus after;
    bool canRequestAds;
};

class ConsentGatherTest : public ConsentControllerTest,
                          public ::testing::WithParamInterface<GatherCase> {};

// Every gathering answers exactly once: with the SDK's error text, or with none.
TEST_P(ConsentGatherTest, AnswersOnceWithTheOutcome) {
    const GatherCase& c = GetParam();
    config.consent.region = c.region;
    config.consent.answer = c.answer;
    // Written before Boot, so the SDK finds this status as if an earlier launch had left it.
    store.SetInt(ump::kConsentStatusKey, static_cast<int>(c.stored));
    app.SetInternetReachable(c.online);
    Boot();
    Gather();
    EXPECT_TRUE(log.Contains("Gathering consent."));
    RunFor(3.0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.error);
    EXPECT_EQ(formSeen, c.form);
    EXPECT_EQ(Status(), c.after);
    EXPECT_EQ(controller->CanRequestAds(), c.canRequestAds);
    EXPECT_FALSE(sdk->Consent().LastUnderAgeTag());
}

using sandbox::ConsentAnswer;
using sandbox::ConsentRegion;

// Declining is not an error: the answer carries no text, but the status stays Required and ads may
// not be requested. KnownFromAnEarlierLaunch is set to Decline on purpose, since a form shown by
// mistake would then end in Required instead of Obtained.
INSTANTIATE_TEST_SUITE_P(
    Launches, ConsentGatherTest,
    ::testing::Values(GatherCase{"NeededNowAccepted", ConsentRegion::Eea, ConsentAnswer::Accept,
                                 ConsentStatus::Unknown, true, true, std::nullopt,
                                 ConsentStatus::Obtained, true},
                      GatherCase{"NeededNowDeclined", ConsentRegion::Eea, ConsentAnswer::Decline,
                                 ConsentStatus::Unknown, true, true, std::nullopt,
                                 ConsentStatus::Required, false},
                      GatherCase{"NotNeeded", ConsentRegion::Other, ConsentAnswer::Accept,
                                 ConsentStatus::Unknown, true, false, std::nullopt,
                                 ConsentStatus::NotRequired, true},
                      GatherCase{"KnownFromAnEarlierLaunch", ConsentRegion::Eea,
                                 ConsentAnswer::Decline, ConsentStatus::Obtained, true, false,
                                 std::nullopt, ConsentStatus::Obtained, true},
                      GatherCase{"RefreshFails", ConsentRegion::Eea, ConsentAnswer::Accept,
                                 ConsentStatus::Unknown, false, false,
                                 "Error making the consent request: no connection.",
                                 ConsentStatus::Unknown, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored Obtained normally keeps the form away, so seeing the form proves that the reset worked.
// The test relies on the sandbox defaults: a region that needs consent and a form that is
// accepted.
TEST_F(ConsentControllerTest, AfterResetTheNextGatheringIsAFirstLaunch) {
    store.SetInt(ump::kConsentStatusKey, static_cast<int>(ConsentStatus::Obtained));
    Boot();
    controller->ResetConsentInformation();
    EXPECT_EQ(Status(), ConsentStatus::Unknown);
    Gather();
    RunFor(3.0);
    EXPECT_TRUE(formSeen);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::nullopt);
    EXPECT_EQ(Status(), ConsentStatus::Obtained);
}

TEST_F(ConsentControllerTest, GatheringWithoutACallbackStillRuns) {
    config.consent.region = sandbox::ConsentRegion::Other;
    Boot();
    // With no callback the status is the only sign that the gathering ran to its end.
    controller->GatherConsent(nullptr);
    RunFor(1.0);
    EXPECT_EQ(Status(), ConsentStatus::NotRequired);
}

TEST_F(ConsentControllerTest, PrivacyOptionsFormAsksAgainWhenConsentIsRequired) {
    // No gathering comes first; the stored Required status takes its place.
    store.SetInt(ump::kConsentStatusKey, static_cast<int>(ConsentStatus::Required));
    Boot();
    controller->ShowPrivacyOptionsForm(
        [this](const std::optional<std::string>& error) { answers.push_back(error); });
    EXPECT_TRUE(log.Contains("Showing privacy options form."));
    RunFor(3.0);
    EXPECT_TRUE(formSeen);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::nullopt);
    EXPECT_EQ(Status(), ConsentStatus::Obtained);
}

TEST_F(ConsentControllerTest, AFormThatCannotLoadAnswersWithItsError) {
    Boot();
    Gather();
    // The refresh succeeds, then the connection goes before the form has loaded.
    for (int i = 0; i < 64 && Status() != ConsentStatus::Required; ++i) {
        RunFor(1.0 / 64.0);
    }
    // Cutting the connection during the refresh would give the other error, the one in the
    // RefreshFails row, so the test goes on only once the refresh is done.
    ASSERT_EQ(Status(), ConsentStatus::Required);
    app.SetInternetReachable(false);
    RunFor(3.0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "Error loading the consent form: no connection.");
}

// A gathering whose controller has gone answers nobody.
TEST_F(ConsentControllerTest, ControllerDestroyedBeforeTheAnswerCallsNothing) {
    Boot();
    Gather();
    // Destroying the game object takes the controller with it while its request is still open. The
    // callback refers to the fixture, which lives on, so an unwanted answer would be recorded.
    engine->Destroy(&controller->gameObject());
    RunFor(3.0);
    EXPECT_TRUE(answers.empty());
}

// Boot is left out, so no consent service is registered with the engine.
TEST_F(ConsentControllerTest, NoConsentSdkAnswersWithAnError) {
    controller = engine->CreateObject("ConsentController")->AddComponent<ConsentController>();
    controller->GatherConsent(
        [this](const std::optional<std::string>& error) { answers.push_back(error); });
    // No frame has run yet: the error is delivered inside GatherConsent itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].has_value());
    EXPECT_FALSE(controller->CanRequestAds());
}

}  // namespace
}  // namespace fo::test
