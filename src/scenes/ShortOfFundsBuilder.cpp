/*
 * Builds the panel offering rewarded videos to a player who cannot afford something, and connects
 * it to the wallet, the connection check and the ads. The visible widgets sit on a hidden panel,
 * while the component driving them lives on a separate object. That component reaches the network
 * check and the ad manager through callbacks set here, so it needs no direct link to either.
 * Button clicks call its member functions through a checked reference.
 */
#include "scenes/ShortOfFundsBuilder.h"

#include "ads/AdManager.h"
#include "core/Wallet.h"
#include "flow/AdCalls.h"
#include "flow/ConnectivityCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shop/ShortOfFundsPanel.h"

#include <functional>

using fo::Anchor;

namespace {

constexpr int kRewardedSequence = 0;
const glm::vec2 kOfferButton{420, 110};

// Takes a member function pointer, so one helper serves the offers and the close button. A click
// after the panel component is gone is ignored.
void OnClick(fo::Button* button, fo::Ref<ShortOfFundsPanel> panel,
             void (ShortOfFundsPanel::*op)()) {
    button->onClick.AddListener([panel, op] {
        if (ShortOfFundsPanel* target = panel.Get()) {
            (target->*op)();
        }
    });
}

// The rewarded video through the ad manager, answered once to this panel's request.
ShortOfFundsPanel::RewardedVideo RewardedVideoOf(fo::Engine& engine) {
    // The manager is looked up at each request and not stored, so one that appears after the build
    // is still found. The engine is captured by reference and must outlive the returned function.
    return [&engine](const std::string& purpose, std::function<void(bool)> answer) {
        AdManager* ads = AdManager::Instance(engine);
        if (!ads) {
            fo::Log::Error("UnSufficient_PanelShow: no AdManager is alive; no video shown");
            // Answers at once, so a caller waiting for the result is told that nothing was
            // granted.
            answer(false);
            return;
        }
        ads->ExecuteSequence_Rewarded(
            kRewardedSequence,
            AdManager::RewardedRequest{
                purpose, [answer = std::move(answer)](const std::string&, bool granted) {
                    answer(granted);
                }});
    };
}

}  // namespace

// `connectivity` may be null, and the panel is then built without a network check. The result is
// the component on its own object, so its gameObject() is not the visible panel; that one is
// `thisPanel`.
ShortOfFundsPanel* BuildShortOfFundsPanel(fo::Engine& engine, fo::GameObject& canvas,
                                          Wallet& wallet, const RewardedGrants& grants,
                                          ConnectivityCheck* connectivity) {
    fo::GameObject& view = fo::CreatePanel(canvas, "UnSufficientPanel")->gameObject();
    fo::CreateBackdrop(view);
    view.SetActive(false);
    fo::CreateText(view, "Title", "Not enough!", Anchor::Top, {0, -100}, {900, 100})->alignment =
        fo::TextAnchor::MiddleCenter;
    fo::Image* picture =
        fo::CreateImage(view, "ItemImage", "CoinsIcon", Anchor::Center, {0, 180}, {200, 200});
    fo::Text* status = fo::CreateText(view, "Status", "", Anchor::Center, {0, 40}, {1200, 80});
    // On an object of its own: it preloads its videos at scene start, while the panel is hidden.
    auto* panel = engine.CreateObject("UnSufficient_PanelShow")->AddComponent<ShortOfFundsPanel>();
    panel->thisPanel = &view;
    panel->targetImage = picture;
    panel->statusLabel = status;
    panel->wallet = &wallet;
    panel->grants = grants;
    fo::Ref<ConnectivityCheck> check(connectivity);
    // With no check, or one already destroyed, this reports no connection, and showNoNetwork below
    // then does nothing.
    panel->internetAvailable = [check] { return check && check->InternetConnectionAvailable(); };
    panel->showNoNetwork = [check] {
        if (ConnectivityCheck* c = check.Get()) {
            c->ShowNoNetworkPanel();
        }
    };
    panel->requestRewardedAds = [&engine] {
        WithAds(engine, "UnSufficient_PanelShow",
                [](AdManager& ads) { ads.RequestRewardedVideo(); });
    };
    panel->playRewardedVideo = RewardedVideoOf(engine);

    fo::Ref<ShortOfFundsPanel> ref(panel);
    // One row per offer button, pairing its object name and caption with the function it calls and
    // its place on the panel.
    struct Offer {
        const char* name;
        const char* label;
        void (ShortOfFundsPanel::*op)();
        glm::vec2 position;
    };
    // Buttons are 420 wide and the first three stand 460 apart, leaving gaps of 40. The fourth is
    // 140 lower and 110 high, so 30 stays free between the rows.
    const Offer offers[] = {
        {"WatchVideoCoinsButton",
         "Video: coins",
         &ShortOfFundsPanel::WatchVideoForCoins,
         {-460, -120}},
        {"WatchVideoGrenadesButton",
         "Video: grenades",
         &ShortOfFundsPanel::WatchVideoForGrenades,
         {0, -120}},
        {"WatchVideoHealthButton",
         "Video: health",
         &ShortOfFundsPanel::WatchVideoForHealth,
         {460, -120}},
        {"WatchVideoButton", "Watch a video", &ShortOfFundsPanel::WatchVideo, {0, -260}},
    };
    for (const Offer& offer : offers) {
        OnClick(fo::CreateButton(view, offer.name, offer.label, Anchor::Center, offer.position,
                                 kOfferButton),
                ref, offer.op);
    }
    OnClick(fo::CreateButton(view, "CloseButton", "Close", Anchor::TopRight, {-240, -120},
                             kOfferButton),
            ref, &ShortOfFundsPanel::Close);
    if (connectivity) {
        // This fires on each close of the no-network panel, so Close can also run while the
        // short-of-funds panel is already hidden.
        connectivity->onPanelClosed.AddListener([ref] {
            if (ShortOfFundsPanel* target = ref.Get()) {
                target->Close();
            }
        });
    }
    return panel;
}
