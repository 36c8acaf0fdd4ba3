#pragma once
// Consent gathering before the primary network may start: a thin component over the
// consent SDK that refreshes the consent information, shows the consent form when the SDK
// says one is required, and reports the outcome as one optional error message. It keeps no
// state of its own; the SDK stores the status between launches. The consent SDK is the
// ump::ConsentInfo service the runtime provides.
// Main thread only; the SDK answers on the main thread during a later frame. A pending
// answer for a controller that has gone is dropped.

#include "platform/engine/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace fo {
class Engine;
namespace ump {
class ConsentInfo;
}
}  // namespace fo

class ConsentController : public fo::Component {
public:
    // The error message, or none when the step ended without an error.
    using CompletionCallback = std::function<void(const std::optional<std::string>& error)>;

    // The consent status is `Obtained` or `NotRequired`.
    bool CanRequestAds() const;
    // Refreshes the consent information and shows the form when required; `onComplete`
    // (may be empty) is called exactly once per gathering, then UpdateErrorPopup.
    void GatherConsent(CompletionCallback onComplete);
    // Shows the consent form again, for a privacy-options control: where the SDK requires
    // privacy options even over a consent already given.
    void ShowPrivacyOptionsForm(CompletionCallback onComplete);
    // The SDK forgets the stored consent: the next gathering starts from `Unknown`.
    void ResetConsentInformation();
    // Joined to every completion; the player is never shown an error.
    void UpdateErrorPopup(const std::optional<std::string>& message);
    void UpdatePrivacyButton();

    // The ump::ConsentInfo service; null when none is provided.
    static fo::ump::ConsentInfo* FindSdk(fo::Engine& engine);

    std::string TypeName() const override { return "ConsentController"; }

private:
    CompletionCallback Completion(CompletionCallback onComplete);
    void ShowFormIfRequired(CompletionCallback completion);
};
