#pragma once
// Every sandbox SDK of the game in one object: the primary ad network, the second ad
// network, consent, in-app review, share and analytics, over one configuration, one
// clock, one seeded generator, one callback worker and one screen. The engine calls
// Update once per frame on the main thread (it is an EngineSystem for that); automation
// reaches the simulation through the operations at the bottom.

#include "platform/app/AppServices.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Services.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/sdk/consent/ConsentInfo.h"
#include "platform/sdk/gma/GmaSdk.h"
#include "platform/sdk/review/ReviewManager.h"
#include "platform/sdk/sandbox/SandboxConfig.h"
#include "platform/sdk/sandbox/SandboxCore.h"
#include "platform/sdk/share/ShareSheet.h"
#include "platform/sdk/unityads/UnityAds.h"
#include "platform/store/KeyValueStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

class SdkSandbox final : public EngineSystem {
public:
    // `dispatcher` is the engine's; `dataDir` receives analytics.jsonl. All references
    // must outlive the sandbox. Construct on the main thread.
    SdkSandbox(const Clock& clock, MainThreadDispatcher& dispatcher, const AppServices& app,
               KeyValueStore& store, std::filesystem::path dataDir, sandbox::SandboxConfig config);
    // Joins the worker first: no SDK callback runs once destruction has begun.
    ~SdkSandbox() override;
    SdkSandbox(const SdkSandbox&) = delete;
    SdkSandbox& operator=(const SdkSandbox&) = delete;

    gma::GmaSdk& Gma() { return gma_; }
    unityads::UnityAds& UnityAds() { return unityAds_; }
    ump::ConsentInfo& Consent() { return consent_; }
    review::ReviewStore& Review() { return review_; }
    share::ShareSheet& Share() { return share_; }
    analytics::Analytics& Analytics() { return analytics_; }
    sandbox::SandboxConfig& Config() { return core_.Config(); }
    sandbox::SandboxCore& Core() { return core_; }

    // Provides the sandbox and each SDK by its own interface, which is what game code asks
    // for; Withdraw takes them all back.
    void ProvideServices(Services& services);
    static void WithdrawServices(Services& services);

    // Once per frame, main thread: delivers every operation whose latency has passed.
    void Update() { core_.Update(); }
    // Then raises on the engine the app pauses and resumes full-screen ads caused.
    void OnFrame(Engine& engine) override;
    // Until the worker has run every callback handed to it so far.
    void WaitIdle() { core_.WaitIdle(); }
    void Reseed(std::uint32_t seed) { core_.Reseed(seed); }
    void SetHeadlessAutoClose(bool on) { core_.SetHeadlessAutoClose(on); }

    // ---- automation: each returns the error to report, nullopt on success ----------
    // ads-config NETWORK FORMAT KEY VALUE
    std::optional<std::string> ConfigureAds(std::string_view network, std::string_view format,
                                            std::string_view key, std::string_view value);
    // ad-close
    std::optional<std::string> CloseAd() { return core_.CloseShowingAd(); }
    // ad-watch complete|skip
    std::optional<std::string> WatchAd(std::string_view outcome);
    // The showing full-screen ad's close control (its X) is up: it counts down first, as
    // the networks' ads do, and only then can the player (or the back key) close it.
    bool CloseControlShowing() const;
    // The player's press on that X: a rewarded ad watched through its countdown counts as
    // watched. An error while no ad shows or its X is not up yet.
    std::optional<std::string> PressCloseControl();
    // consent-region eea|other
    std::optional<std::string> SetConsentRegion(std::string_view region);
    // consent-answer accept|decline: the headless answer from now on; a form that is
    // showing is answered at once.
    std::optional<std::string> SetConsentAnswer(std::string_view answer);
    // expect ad-showing FORMAT true|false: full-screen formats of either network, or
    // "banner" for any visible loaded banner. Nullopt for an unknown format name.
    std::optional<bool> IsAdShowing(std::string_view format) const;
    // expect analytics EVENT
    bool HasLoggedAnalytics(std::string_view event) const { return analytics_.HasLogged(event); }

private:
    sandbox::SandboxCore core_;
    gma::GmaSdk gma_;
    unityads::UnityAds unityAds_;
    ump::ConsentInfo consent_;
    review::ReviewStore review_;
    share::ShareSheet share_;
    analytics::Analytics analytics_;
};

}  // namespace fo
