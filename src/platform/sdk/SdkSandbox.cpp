/*
 * Wires the sandbox SDKs to one shared core and turns the words of automation commands into calls
 * on it. Text input is checked here or by the shared configuration before the core or the consent
 * form acts on it. Services are published as raw pointers to the sandbox and its members, so they
 * have to be withdrawn before it is destroyed.
 */
#include "platform/sdk/SdkSandbox.h"

#include "platform/engine/Engine.h"

#include <fmt/format.h>

namespace fo {

// The core is declared first, so it exists before the SDKs that take a reference to it and is
// destroyed after them.
SdkSandbox::SdkSandbox(const Clock& clock, MainThreadDispatcher& dispatcher, const AppServices& app,
                       KeyValueStore& store, std::filesystem::path dataDir,
                       sandbox::SandboxConfig config)
    : core_(clock, dispatcher, app, std::move(config)),
      gma_(core_),
      unityAds_(core_),
      consent_(core_, store),
      review_(core_),
      analytics_(std::move(dataDir)) {}

void SdkSandbox::ProvideServices(Services& services) {
    services.Provide<SdkSandbox>(this);
    services.Provide<gma::GmaSdk>(&gma_);
    services.Provide<unityads::UnityAds>(&unityAds_);
    services.Provide<ump::ConsentInfo>(&consent_);
}

// Clears the same four types that ProvideServices sets; a type added to one list belongs in the
// other.
void SdkSandbox::WithdrawServices(Services& services) {
    services.Provide<SdkSandbox>(nullptr);
    services.Provide<gma::GmaSdk>(nullptr);
    services.Provide<unityads::UnityAds>(nullptr);
    services.Provide<ump::ConsentInfo>(nullptr);
}

SdkSandbox::~SdkSandbox() {
    // Before any SDK object goes: queued and running callbacks may refer to them.
    core_.Shutdown();
}

std::optional<std::string> SdkSandbox::ConfigureAds(std::string_view network,
                                                    std::string_view format, std::string_view key,
                                                    std::string_view value) {
    return core_.Config().Set(network, format, key, value);
}

std::optional<std::string> SdkSandbox::WatchAd(std::string_view outcome) {
    auto parsed = sandbox::ParseWatchOutcome(outcome);
    // A word that parses to Unknown is refused like one that does not parse, so the core is never
    // handed Unknown from here.
    if (!parsed || *parsed == sandbox::WatchOutcome::Unknown) {
        return fmt::format("ad-watch: expected complete or skip, got {}", outcome);
    }
    return core_.WatchShowingAd(*parsed);
}

bool SdkSandbox::CloseControlShowing() const {
    const auto& showing = core_.Showing();
    return showing && core_.Now() - showing->shownAt >= sandbox::kCloseControlAfterSeconds;
}

std::optional<std::string> SdkSandbox::PressCloseControl() {
    const auto& showing = core_.Showing();
    if (!showing) {
        return "no full-screen ad is showing";
    }
    // Tested after the empty case because CloseControlShowing is also false when nothing shows,
    // and the two errors differ.
    if (!CloseControlShowing()) {
        return "the ad's close control is not up yet";
    }
    if (sandbox::IsRewardedKind(showing->format)) {
        return core_.WatchShowingAd(sandbox::WatchOutcome::Complete);
    }
    return core_.CloseShowingAd();
}

std::optional<std::string> SdkSandbox::SetConsentRegion(std::string_view region) {
    return core_.Config().SetConsentRegion(region);
}

std::optional<std::string> SdkSandbox::SetConsentAnswer(std::string_view answer) {
    // The configuration validates and stores the word first: a bad one returns here and leaves an
    // open form unanswered.
    if (auto error = core_.Config().SetConsentAnswer(answer)) {
        return error;
    }
    if (consent_.IsFormShowing()) {
        return consent_.AnswerForm(core_.Config().consent.answer);
    }
    return std::nullopt;
}

std::optional<bool> SdkSandbox::IsAdShowing(std::string_view formatName) const {
    auto format = sandbox::ParseAdFormat(formatName);
    // Native is a known format but gets the same nullopt as an unknown name.
    if (!format || *format == sandbox::AdFormat::Native) {
        return std::nullopt;
    }
    if (*format == sandbox::AdFormat::Banner) {
        return gma_.IsBannerShowing() || unityAds_.Banner().IsShowing();
    }
    return core_.IsShowing(*format);
}

void SdkSandbox::OnFrame(Engine& engine) {
    // Runs first, so a pause recorded during the update reaches the engine in the same frame.
    // Recorded pauses of true then false give focus off, pause on, pause off, focus on.
    Update();
    // As the phone does it: focus goes before the pause and comes back after the resume.
    for (const bool paused : core_.TakeAppPauses()) {
        if (paused) {
            engine.SetApplicationFocus(false);
            engine.SetApplicationPause(true);
        } else {
            engine.SetApplicationPause(false);
            engine.SetApplicationFocus(true);
        }
    }
}

}  // namespace fo
