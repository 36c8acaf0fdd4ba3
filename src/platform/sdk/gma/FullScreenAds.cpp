/*
 * Loads the four full-screen formats through one template, with each Load supplying its ad class
 * and format. The template schedules the load with the context and turns the verdict into a future
 * result holding an ad, an error or neither. Ads are created only on a fill and reach the caller
 * through that result.
 */
#include "platform/sdk/gma/FullScreenAds.h"

#include "platform/sdk/gma/GmaContext.h"

namespace fo::gma {

namespace detail {

// Keeps no loading flag, unlike BannerView: several loads may run at once, each with its own
// future.
template <typename Ad>
Future<AdLoadResult<Ad>> LoadFullScreenAd(GmaSdk& sdk, sandbox::AdFormat format,
                                          const std::string& adUnitId) {
    using Result = AdLoadResult<Ad>;
    auto future = Future<Result>::Make();
    const std::shared_ptr<GmaContext>& context = sdk.Context();
    sandbox::AssertMainThread(context->core);
    if (!context->initialized) {
        AdError error{kAdErrorCodeUninitialized, kErrorDomain,
                      "The Mobile Ads SDK has not finished initializing."};
        // The error is given twice, as the future's own code and message and inside the result, so
        // either can be read.
        future.Complete(error.code, error.message, Result{nullptr, error, {}});
        return future;
    }
    // Held weakly so that a pending load does not keep the context alive. If the context is gone
    // when the verdict arrives, the future is left uncompleted.
    std::weak_ptr<GmaContext> weak = context;
    context->ScheduleLoad(
        format, adUnitId, [weak, future, format, adUnitId](const sandbox::LoadVerdict& verdict) {
            auto context = weak.lock();
            if (!context) {
                return;
            }
            switch (verdict.outcome) {
                case sandbox::LoadOutcome::Never:
                    return;
                case sandbox::LoadOutcome::Neither:
                    // No error and a null ad: callers must test the ad pointer as well as the code
                    // before showing.
                    context->Deliver([future] { future.Complete(kAdErrorCodeNone, {}, Result{}); });
                    return;
                case sandbox::LoadOutcome::Fill: {
                    // The same response goes into the ad and the result, so both report one
                    // response ID.
                    ResponseInfo info = context->NextResponse();
                    auto ad = std::make_shared<Ad>(AdInit{weak, format, adUnitId, info});
                    context->Deliver([future, ad, info] {
                        future.Complete(kAdErrorCodeNone, {}, Result{ad, {}, info});
                    });
                    return;
                }
                case sandbox::LoadOutcome::Error:
                case sandbox::LoadOutcome::NetworkError: {
                    AdError error = ErrorFor(verdict);
                    context->Deliver([future, error] {
                        future.Complete(error.code, error.message, Result{nullptr, error, {}});
                    });
                    return;
                }
            }
        });
    return future;
}

}  // namespace detail

// The request is not read, here or in the Loads below, so its keywords and content URL do not
// affect the outcome.
Future<AdLoadResult<InterstitialAd>> InterstitialAd::Load(GmaSdk& sdk, const std::string& adUnitId,
                                                          const AdRequest&) {
    return detail::LoadFullScreenAd<InterstitialAd>(sdk, sandbox::AdFormat::Interstitial, adUnitId);
}

// The reward is not fixed at load time; FullScreenAd::Finish reads its amount and type from the
// configuration when the ad closes.
Future<AdLoadResult<RewardedAd>> RewardedAd::Load(GmaSdk& sdk, const std::string& adUnitId,
                                                  const AdRequest&) {
    return detail::LoadFullScreenAd<RewardedAd>(sdk, sandbox::AdFormat::Rewarded, adUnitId);
}

Future<AdLoadResult<RewardedInterstitialAd>> RewardedInterstitialAd::Load(
    GmaSdk& sdk, const std::string& adUnitId, const AdRequest&) {
    return detail::LoadFullScreenAd<RewardedInterstitialAd>(
        sdk, sandbox::AdFormat::RewardedInterstitial, adUnitId);
}

Future<AdLoadResult<AppOpenAd>> AppOpenAd::Load(GmaSdk& sdk, const std::string& adUnitId,
                                                const AdRequest&) {
    return detail::LoadFullScreenAd<AppOpenAd>(sdk, sandbox::AdFormat::AppOpen, adUnitId);
}

}  // namespace fo::gma
