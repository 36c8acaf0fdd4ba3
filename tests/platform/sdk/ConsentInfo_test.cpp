// Consent gathering as the game runs it: update, then the form if required.

#include "SandboxFixture.h"

namespace fo::testing {
namespace {

using ump::ConsentStatus;

// Both steps answer through callbacks that run while frames are driven, so the tests go through
// one helper that starts the flow and then steps time until it ends.
class ConsentSandbox : public SandboxFixture {
protected:
    // One gathering: update, then load-and-show-if-required. Returns each step's error
    // message ("" for none) and whether a form was shown.
    struct Gathering {
        // No value means the update callback has not run, while "" means it ran without an error.
        std::optional<std::string> updateError;
        // Stays without a value when the update fails, because the form step is then never
        // started.
        std::optional<std::string> formError;
        bool formShown = false;
        bool finished = false;
    };
    // The second step is started inside the first one's callback, which keeps the order update
    // then form. The consent object is fetched from sdk on every call, so the helper also works
    // after MakeSandbox has replaced the sandbox. Both callbacks write to the local g by
    // reference.
    Gathering Gather() {
        Gathering g;
        auto& consent = sdk->Consent();
        consent.Update({}, [&](std::optional<ump::FormError> error) {
            g.updateError = error ? error->message : "";
            // A failed update ends the gathering here, and without setting finished the loop below
            // would run through all its frames.
            if (error) {
                g.finished = true;
                return;
            }
            consent.LoadAndShowConsentFormIfRequired([&](std::optional<ump::FormError> e) {
                g.formError = e ? e->message : "";
                g.finished = true;
            });
        });
        // Gives up after 50 frames of 0.1 s, 5 s in all, so a callback that never comes leaves
        // finished false instead of hanging the test.
        for (int i = 0; i < 50 && !g.finished; ++i) {
            Frame(0.1);
            // Latches the flag, since the form has gone again by the time the gathering finishes.
            g.formShown = g.formShown || consent.IsFormShowing();
        }
        return g;
    }
};

TEST_F(ConsentSandbox, RegionRequiringConsentShowsTheFormAndAcceptObtainsIt) {
    // A status left over from before would let the flow skip the form, so the test stops here if
    // the start is not fresh.
    ASSERT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Unknown);
    Gathering g = Gather();
    ASSERT_TRUE(g.finished);
    EXPECT_EQ(g.updateError, "");
    EXPECT_TRUE(g.formShown);
    EXPECT_EQ(g.formError, "");
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(sdk->Consent().CanRequestAds());
    // The outcome must reach the device store as well as the live object, because a later launch
    // starts from what is stored.
    EXPECT_EQ(store.GetInt(ump::kConsentStatusKey), 3);
    EXPECT_EQ(store.GetInt(ump::kGdprAppliesKey), 1);
}

TEST_F(ConsentSandbox, ConsentFromAnEarlierLaunchNeedsNoForm) {
    Gather();
    MakeSandbox(sandbox::SandboxConfig{});  // next launch, same device store
    // Read before any update, so Obtained can only have come from the store.
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Obtained);
    Gathering g = Gather();
    EXPECT_TRUE(g.finished);
    EXPECT_FALSE(g.formShown);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentSandbox, RegionWithoutConsentNeedsNoForm) {
    ASSERT_FALSE(sdk->SetConsentRegion("other").has_value());
    Gathering g = Gather();
    EXPECT_EQ(g.updateError, "");
    // The form callback runs even where no form is needed, so this is "" and not an empty
    // optional.
    EXPECT_EQ(g.formError, "");
    EXPECT_FALSE(g.formShown);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(sdk->Consent().CanRequestAds());
    EXPECT_EQ(sdk->Consent().GetPrivacyOptionsRequirementStatus(),
              ump::PrivacyOptionsRequirementStatus::NotRequired);
}

TEST_F(ConsentSandbox, NoNetworkFailsTheUpdateWithoutAForm) {
    app.SetInternetReachable(false);
    Gathering g = Gather();
    ASSERT_TRUE(g.finished);
    EXPECT_EQ(g.updateError, "Error making the consent request: no connection.");
    // An empty optional, unlike "", shows that the form step was never reached.
    EXPECT_FALSE(g.formError.has_value());
    EXPECT_FALSE(g.formShown);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(sdk->Consent().CanRequestAds());
}

TEST_F(ConsentSandbox, AfterResetTheNextGatheringIsLikeAFirstLaunch) {
    Gather();
    // Undoes what the relaunch test relies on: the status returns to Unknown and the next
    // gathering shows the form again.
    sdk->Consent().Reset();
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(sdk->Consent().CanRequestAds());
    Gathering g = Gather();
    EXPECT_TRUE(g.formShown);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentSandbox, DeclinedFormLeavesConsentRequired) {
    // The answer is set before the form exists and is used when the form shows with no presenter.
    // An empty result means the word was accepted.
    ASSERT_FALSE(sdk->SetConsentAnswer("decline").has_value());
    Gathering g = Gather();
    EXPECT_TRUE(g.formShown);
    // Declining is a normal end of the form, not an error; only the status tells it from
    // accepting.
    EXPECT_EQ(g.formError, "");
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(sdk->Consent().CanRequestAds());
}

TEST_F(ConsentSandbox, FrontEndPresenterAnswersWhenThePlayerChooses) {
    std::function<void(sandbox::ConsentAnswer)> answer;
    // Keeps the answer callback instead of calling it, which leaves the form open until the test
    // decides.
    sdk->Consent().SetFormPresenter([&](auto a) { answer = std::move(a); });
    std::optional<std::string> formError;
    sdk->Consent().Update({}, [&](auto) {
        sdk->Consent().LoadAndShowConsentFormIfRequired(
            [&](std::optional<ump::FormError> e) { formError = e ? e->message : ""; });
    });
    Pass(10.0);
    // Calling an empty std::function throws, so the test stops here if the presenter was never
    // called.
    ASSERT_TRUE(answer);
    EXPECT_TRUE(sdk->Consent().IsFormShowing());  // no headless answer while presented
    EXPECT_FALSE(formError.has_value());
    answer(sandbox::ConsentAnswer::Accept);
    answer(sandbox::ConsentAnswer::Decline);  // a second answer is ignored
    Frame();
    EXPECT_EQ(formError, "");
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentSandbox, AutomationAnswersAShowingForm) {
    // The answer callback is dropped, so the form can only be closed from outside, by
    // SetConsentAnswer below.
    sdk->Consent().SetFormPresenter([](auto) {});  // a dialog nobody clicks
    bool dismissed = false;
    sdk->Consent().Update({}, [&](auto) {
        sdk->Consent().LoadAndShowConsentFormIfRequired([&](auto) { dismissed = true; });
    });
    Pass(1.0);
    ASSERT_TRUE(sdk->Consent().IsFormShowing());
    // While a form is up this also answers it, besides changing the setting.
    EXPECT_FALSE(sdk->SetConsentAnswer("accept").has_value());
    Frame();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(sdk->SetConsentAnswer("perhaps").has_value());
}

TEST_F(ConsentSandbox, PrivacyOptionsFormOnlyWhereRequired) {
    std::optional<std::string> error;
    auto record = [&](std::optional<ump::FormError> e) { error = e ? e->message : ""; };
    // Nothing has been gathered yet, so the refusal comes through the callback and no form opens.
    sdk->Consent().ShowPrivacyOptionsForm(record);
    Frame();
    EXPECT_EQ(error, "The privacy options form is not required.");
    Gather();
    // Clears the earlier message, so that the check below can't pass or fail on a stale value.
    error.reset();
    // Must follow Gather: the first form is accepted, and only the privacy form then gets the
    // decline that moves Obtained back to Required.
    sdk->SetConsentAnswer("decline");
    sdk->Consent().ShowPrivacyOptionsForm(record);
    Pass(1.0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(sdk->Consent().GetConsentStatus(), ConsentStatus::Required);  // withdrawn
}

}  // namespace
}  // namespace fo::testing
