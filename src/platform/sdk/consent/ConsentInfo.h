#pragma once
// The consent SDK of the primary network (shaped after the User Messaging Platform):
// an information update decides from the simulated region whether consent is required,
// the form asks the player, and the status is kept in the SDK's own store keys between
// launches. Callbacks come on the main thread during a later frame. Main thread only.
// The form is answered by a presenter (the front end's dialog) or, headless, from the
// configured answer. The sandbox reads a declined form as "no consent given": the status
// stays `Required`, so the no-ads path can be played.

#include "platform/sdk/sandbox/SandboxConfig.h"
#include "platform/store/KeyValueStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fo::sandbox {
class SandboxCore;
}

namespace fo::ump {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

enum FormErrorCode : int {
    kFormErrorInternal = 1,
    kFormErrorInternet = 2,
    kFormErrorInvalidOperation = 3,
    kFormErrorTimeout = 4,
};

struct FormError {
    int errorCode = kFormErrorInternal;
    std::string message;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

// No error (nullopt) means the step ended without one.
using ConsentCallback = std::function<void(std::optional<FormError> error)>;

// Shows the form; the player's choice is passed to `answer` (once) when they dismiss it.
using FormPresenter = std::function<void(std::function<void(sandbox::ConsentAnswer)> answer)>;

// The SDK's own keys in the device store.
inline constexpr const char* kConsentStatusKey = "UMP_ConsentStatus";
inline constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";

class ConsentInfo {
public:
    ConsentInfo(sandbox::SandboxCore& core, KeyValueStore& store);
    ~ConsentInfo();
    ConsentInfo(const ConsentInfo&) = delete;
    ConsentInfo& operator=(const ConsentInfo&) = delete;

    // After the consent latency: no network fails it (kFormErrorInternet, status kept);
    // otherwise the region decides: other gives `NotRequired`, the EEA keeps `Obtained`
    // and makes anything else `Required`.
    void Update(const ConsentRequestParameters& parameters, ConsentCallback onUpdated);
    ConsentStatus GetConsentStatus() const;
    // `Obtained` or `NotRequired`.
    bool CanRequestAds() const;
    bool IsConsentFormAvailable() const;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const;
    // Without a form when the status is not `Required`. Accept makes it `Obtained`.
    void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed);
    // Only where privacy options are required (the EEA, after an update).
    void ShowPrivacyOptionsForm(ConsentCallback onDismissed);
    // Forgets the stored consent: the next update starts from `Unknown`.
    void Reset();

    // Sandbox controls.
    void SetFormPresenter(FormPresenter presenter);
    bool IsFormShowing() const;
    // Answers the showing form now (automation, front end). Error when none is showing.
    std::optional<std::string> AnswerForm(sandbox::ConsentAnswer answer);
    bool LastUnderAgeTag() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

const char* ToString(ConsentStatus status);

}  // namespace fo::ump
