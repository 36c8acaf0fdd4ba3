/*
 * Simulates a consent service: an update request sets the stored status from the configured
 * region, and a form changes it according to the user's answer. Requests wait out the configured
 * latency in the core, and results go back through it to the main thread. The working state sits
 * in a shared object that delayed steps hold only weakly, so those steps do nothing once the owner
 * is gone. The status lives in the key-value store, while the record of a successful update lives
 * only in memory.
 */
#include "platform/sdk/consent/ConsentInfo.h"

#include "platform/sdk/sandbox/SandboxCore.h"

namespace fo::ump {

struct ConsentInfo::State : std::enable_shared_from_this<State> {
    State(sandbox::SandboxCore& c, KeyValueStore& s) : core(c), store(s) {}

    sandbox::SandboxCore& core;
    KeyValueStore& store;
    FormPresenter presenter;
    bool updated = false;  // an update succeeded during this run
    bool underAge = false;
    bool formShowing = false;
    // Numbers each shown form, so that a late answer meant for an earlier one can be told apart.
    std::uint64_t formSerial = 0;
    ConsentCallback formCallback;

    double Latency() const { return core.Config().consent.latency; }
    bool Eea() const { return core.Config().consent.region == sandbox::ConsentRegion::Eea; }

    ConsentStatus Status() const {
        // A missing entry or a number outside 0 to 3, such as 7, reads as Unknown. The enum's
        // numeric values are what is stored, so renumbering them would change the meaning of saved
        // data.
        const int value = store.GetInt(kConsentStatusKey, 0);
        return value >= 0 && value <= 3 ? static_cast<ConsentStatus>(value)
                                        : ConsentStatus::Unknown;
    }
    void SetStatus(ConsentStatus status) {
        store.SetInt(kConsentStatusKey, static_cast<int>(status));
    }

    void Answer(ConsentCallback callback, std::optional<FormError> error) {
        if (!callback) {
            return;
        }
        // The callback is queued through the core rather than called here, so callers finish their
        // own state changes first. An empty callback is dropped above.
        core.Deliver(sandbox::CallbackThread::Main,
                     [callback = std::move(callback), error] { callback(error); });
    }

    // Loads the form, then shows it until answered.
    void LoadAndShowForm(ConsentCallback callback) {
        if (formShowing) {
            Answer(std::move(callback),
                   FormError{kFormErrorInvalidOperation, "A consent form is already showing."});
            return;
        }
        // A strong reference here would keep the state alive past its owner for as long as the
        // operation was pending.
        std::weak_ptr<State> weak = weak_from_this();
        core.After(Latency(), [weak, callback = std::move(callback)]() mutable {
            if (auto self = weak.lock()) {
                self->ShowLoadedForm(std::move(callback));
            }
        });
    }

    void ShowLoadedForm(ConsentCallback callback) {
        if (!core.IsReachable()) {
            Answer(std::move(callback),
                   FormError{kFormErrorInternet, "Error loading the consent form: no connection."});
            return;
        }
        // Checked again because two loads can be waiting at once: both pass the first check, and
        // the later one must fail here instead of replacing the first one's callback.
        if (formShowing) {
            Answer(std::move(callback),
                   FormError{kFormErrorInvalidOperation, "A consent form is already showing."});
            return;
        }
        formShowing = true;
        formCallback = std::move(callback);
        const std::uint64_t serial = ++formSerial;
        std::weak_ptr<State> weak = weak_from_this();
        // Accepts an answer only while this very form is up. If form 1 was answered early and form
        // 2 is showing, form 1's delayed answer carries serial 1 against 2 and is ignored.
        auto answer = [weak, serial](sandbox::ConsentAnswer choice) {
            if (auto self = weak.lock(); self && self->formShowing && self->formSerial == serial) {
                self->Dismiss(choice);
            }
        };
        // A presenter takes over and calls answer when the user chooses; without one, the
        // configured answer is applied after another latency.
        if (presenter) {
            presenter(answer);
            return;
        }
        core.After(Latency(), [weak, answer] {
            if (auto self = weak.lock()) {
                // The configuration is read when the delay ends, so a change made in the meantime
                // counts.
                answer(self->core.Config().consent.answer);
            }
        });
    }

    // Closes the form and stores the result before the callback is queued, so the callback can
    // read the new status or ask for another form. Declining stores Required, which means the form
    // will be offered again. Callers must have checked that a form is showing.
    void Dismiss(sandbox::ConsentAnswer choice) {
        formShowing = false;
        SetStatus(choice == sandbox::ConsentAnswer::Accept ? ConsentStatus::Obtained
                                                           : ConsentStatus::Required);
        Answer(std::move(formCallback), std::nullopt);
        // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly.
        formCallback = nullptr;
    }
};

ConsentInfo::ConsentInfo(sandbox::SandboxCore& core, KeyValueStore& store)
    : state_(std::make_shared<State>(core, store)) {}

ConsentInfo::~ConsentInfo() = default;

void ConsentInfo::Update(const ConsentRequestParameters& parameters, ConsentCallback onUpdated) {
    sandbox::AssertMainThread(state_->core);
    state_->underAge = parameters.tagForUnderAgeOfConsent;
    std::weak_ptr<State> weak = state_;
    state_->core.After(state_->Latency(), [weak, onUpdated = std::move(onUpdated)]() mutable {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // Failing here leaves the stored status and the updated flag as they were.
        if (!self->core.IsReachable()) {
            self->Answer(
                std::move(onUpdated),
                FormError{kFormErrorInternet, "Error making the consent request: no connection."});
            return;
        }
        // The region is the one configured when the request completes, not when it was made.
        const bool eea = self->Eea();
        self->store.SetInt(kGdprAppliesKey, eea ? 1 : 0);
        if (!eea) {
            self->SetStatus(ConsentStatus::NotRequired);
        } else if (self->Status() != ConsentStatus::Obtained) {
            self->SetStatus(ConsentStatus::Required);
        }
        self->updated = true;
        self->Answer(std::move(onUpdated), std::nullopt);
    });
}

ConsentStatus ConsentInfo::GetConsentStatus() const {
    return state_->Status();
}

// Looks only at the stored status, so an earlier answer counts even before this run's first
// update.
bool ConsentInfo::CanRequestAds() const {
    const ConsentStatus status = state_->Status();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

bool ConsentInfo::IsConsentFormAvailable() const {
    return state_->updated && state_->Eea();
}

PrivacyOptionsRequirementStatus ConsentInfo::GetPrivacyOptionsRequirementStatus() const {
    if (!state_->updated) {
        return PrivacyOptionsRequirementStatus::Unknown;
    }
    return state_->Eea() ? PrivacyOptionsRequirementStatus::Required
                         : PrivacyOptionsRequirementStatus::NotRequired;
}

void ConsentInfo::LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) {
    sandbox::AssertMainThread(state_->core);
    // With nothing to ask, the caller still gets its callback, without an error and without
    // waiting for the form latency.
    if (state_->Status() != ConsentStatus::Required) {
        state_->Answer(std::move(onDismissed), std::nullopt);
        return;
    }
    state_->LoadAndShowForm(std::move(onDismissed));
}

void ConsentInfo::ShowPrivacyOptionsForm(ConsentCallback onDismissed) {
    sandbox::AssertMainThread(state_->core);
    // Unlike the form above, this one may be reopened after consent was obtained, and declining
    // then takes that consent back. It needs a successful update first, as the requirement is
    // Unknown until then.
    if (GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
        state_->Answer(
            std::move(onDismissed),
            FormError{kFormErrorInvalidOperation, "The privacy options form is not required."});
        return;
    }
    state_->LoadAndShowForm(std::move(onDismissed));
}

// Clearing the updated flag too makes the form unavailable and the privacy requirement Unknown
// until another update succeeds.
void ConsentInfo::Reset() {
    state_->SetStatus(ConsentStatus::Unknown);
    state_->updated = false;
}

void ConsentInfo::SetFormPresenter(FormPresenter presenter) {
    state_->presenter = std::move(presenter);
}

bool ConsentInfo::IsFormShowing() const {
    return state_->formShowing;
}

std::optional<std::string> ConsentInfo::AnswerForm(sandbox::ConsentAnswer answer) {
    if (!state_->formShowing) {
        return "consent-answer: no consent form is showing";
    }
    // The headless answer still waiting for this form, if there is one, will find it closed or its
    // serial outdated.
    state_->Dismiss(answer);
    return std::nullopt;
}

bool ConsentInfo::LastUnderAgeTag() const {
    return state_->underAge;
}

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

}  // namespace fo::ump
