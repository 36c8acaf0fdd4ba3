/*
 * Runs the player's consent flow on the consent SDK and reports each outcome as an optional
 * message, where nullopt means no error. GatherConsent refreshes the consent state first and shows
 * a form only if ads still cannot be requested; ShowPrivacyOptionsForm lets the player reopen the
 * choice. Both wrap the caller's callback once through Completion and pass the wrapped one along
 * every path. The consent state stays in the SDK, which is looked up at each use.
 */
#include "ads/ConsentController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/consent/ConsentInfo.h"

namespace {

std::optional<std::string> MessageOf(const std::optional<fo::ump::FormError>& error) {
    return error ? std::optional<std::string>(error->message) : std::nullopt;
}

constexpr const char* kNoSdk = "No consent SDK is provided.";

}  // namespace

fo::ump::ConsentInfo* ConsentController::FindSdk(fo::Engine& engine) {
    return engine.services().Get<fo::ump::ConsentInfo>();
}

// Without an SDK the answer is no, as it is for any status other than the two below.
bool ConsentController::CanRequestAds() const {
    const fo::ump::ConsentInfo* consent = FindSdk(engine());
    if (!consent) {
        return false;
    }
    const auto status = consent->GetConsentStatus();
    return status == fo::ump::ConsentStatus::Obtained ||
           status == fo::ump::ConsentStatus::NotRequired;
}

// `onComplete` first, then the popup update; a controller that has gone calls neither.
ConsentController::CompletionCallback ConsentController::Completion(CompletionCallback onComplete) {
    // The callback may run long after this call, so it holds a Ref that yields null once the
    // controller is gone, not a bare `this`.
    fo::Ref<ConsentController> self(this);
    return [self, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
        ConsentController* controller = self.Get();
        if (!controller) {
            return;
        }
        // Callers may pass an empty callback; calling an empty std::function would throw.
        if (onComplete) {
            onComplete(error);
        }
        // The callback may have destroyed this controller.
        if ((controller = self.Get())) {
            controller->UpdateErrorPopup(error);
        }
    };
}

void ConsentController::GatherConsent(CompletionCallback onComplete) {
    fo::Log::Info("Gathering consent.");
    fo::ump::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // Wrapped before the SDK lookup, so a missing SDK is reported through the same path, before
    // GatherConsent returns.
    CompletionCallback completion = Completion(std::move(onComplete));
    fo::ump::ConsentInfo* consent = FindSdk(engine());
    if (!consent) {
        fo::Log::Error("ConsentController: no consent SDK is provided");
        completion(kNoSdk);
        return;
    }
    fo::Ref<ConsentController> self(this);
    consent->Update(parameters, [self, completion](std::optional<fo::ump::FormError> error) {
        ConsentController* controller = self.Get();
        // `completion` guards itself, but the branches below call the controller directly and need
        // their own check.
        if (!controller) {
            return;
        }
        // An update error ends the flow without looking at the status, so a caller that wants to
        // go on with an earlier consent must ask CanRequestAds itself.
        if (error) {
            completion(error->message);
        } else if (controller->CanRequestAds()) {
            // Consent is already settled, so the player sees no form.
            completion(std::nullopt);
        } else {
            controller->ShowFormIfRequired(completion);
        }
    });
}

// Where the SDK requires privacy options the form opens even over a given consent, so the
// player can change an answer; elsewhere only a form still required is shown.
void ConsentController::ShowPrivacyOptionsForm(CompletionCallback onComplete) {
    fo::Log::Info("Showing privacy options form.");
    CompletionCallback completion = Completion(std::move(onComplete));
    fo::ump::ConsentInfo* consent = FindSdk(engine());
    // A null SDK also fails this test and falls through to ShowFormIfRequired, which logs and
    // reports it.
    if (consent && consent->GetPrivacyOptionsRequirementStatus() ==
                       fo::ump::PrivacyOptionsRequirementStatus::Required) {
        consent->ShowPrivacyOptionsForm([completion](std::optional<fo::ump::FormError> error) {
            completion(MessageOf(error));
        });
        // Keeps the second form request below from following the one just made.
        return;
    }
    ShowFormIfRequired(std::move(completion));
}

// Expects a callback already wrapped by Completion; wrapping it again here would run
// UpdateErrorPopup twice for one result.
void ConsentController::ShowFormIfRequired(CompletionCallback completion) {
    fo::ump::ConsentInfo* consent = FindSdk(engine());
    if (!consent) {
        fo::Log::Error("ConsentController: no consent SDK is provided");
        completion(kNoSdk);
        return;
    }
    consent->LoadAndShowConsentFormIfRequired(
        [completion](std::optional<fo::ump::FormError> error) { completion(MessageOf(error)); });
}

// Only clears the SDK's state: it starts no new gathering and reports nothing, and without an SDK
// it does nothing.
void ConsentController::ResetConsentInformation() {
    if (fo::ump::ConsentInfo* consent = FindSdk(engine())) {
        consent->Reset();
    }
}

// The game never shows the player an error: the message is only looked at.
void ConsentController::UpdateErrorPopup(const std::optional<std::string>& message) {
    // A missing message and an empty one both count as no error.
    const bool hasError = message && !message->empty();
    static_cast<void>(hasError);
}

// Privacy options have no control of their own in this game.
void ConsentController::UpdatePrivacyButton() {}
