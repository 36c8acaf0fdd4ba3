/*
 * Hangs the link hooks, the promotion card, the review button and the notification component on a
 * main menu that is already built. BuildMenuExtras takes the settings and services from the engine
 * and passes them to the helpers. A missing settings, SDK, ad content or clock service is logged
 * and the build goes on, with less behind the controls it concerns. Clicks and connectivity hooks
 * hold a Ref and look their target up on each call, so they cope with a component that has been
 * destroyed.
 */
#include "scenes/menu/MenuExtras.h"

#include "ads/AdsContent.h"
#include "extras/CrossPromoBanner.h"
#include "extras/InAppReview.h"
#include "extras/MenuLinks.h"
#include "extras/PushNotifications.h"
#include "extras/ReleaseDatePanel.h"
#include "extras/StoreSettings.h"
#include "flow/ConnectivityCheck.h"
#include "flow/MainMenu.h"
#include "platform/app/AppServices.h"
#include "platform/app/LocalClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <vector>

namespace {

// The addresses are checked when store.json is read; a menu without them opens nothing
// (every control then logs the refused empty address).
StoreSettings Addresses(fo::Engine& e) {
    if (const auto* settings = e.services().Get<StoreSettings>()) {
        return *settings;
    }
    fo::Log::Error("menu scene: no store settings are loaded; the links open nothing");
    return {};
}

// Both hooks capture the Ref by value, since they are used after this call has returned. With the
// check gone, the first logs it and answers offline, while the second does nothing.
ConnectivityHooks Hooks(fo::Ref<ConnectivityCheck> check) {
    return {
        .isInternetAvailable =
            [check] {
                if (ConnectivityCheck* test = check.Get()) {
                    return test->InternetConnectionAvailable();
                }
                fo::Log::Error("menu links: the connectivity check is gone; treated as offline");
                return false;
            },
        .showNoNetworkPanel =
            [check] {
                if (ConnectivityCheck* test = check.Get()) {
                    test->ShowNoNetworkPanel();
                }
            },
    };
}

// T is deduced from both the target and the method, so the method must be declared in the target's
// own class; one inherited from a base would not compile here.
template <typename T>
void OnClick(fo::Button* button, T* target, void (T::*action)()) {
    fo::Ref<T> ref(target);
    button->onClick.AddListener([ref, action] {
        if (T* object = ref.Get()) {
            (object->*action)();
        }
    });
}

// The promoted games whose pictures the atlas holds: a game without art would show an empty
// card, so it is left out of the banner.
std::vector<PromotedGame> GamesWithArt(fo::Engine& e, const StoreSettings& addresses) {
    // Without a UI system there is no atlas to ask, so every game is left out and the card stays
    // hidden.
    auto* ui = e.services().Get<fo::UiSystem>();
    std::vector<PromotedGame> games;
    for (const PromotedGame& game : addresses.promotedGames) {
        if (ui && ui->atlas().Has(game.picture)) {
            games.push_back(game);
        } else {
            fo::Log::Infof("menu scene: promoted game {} has no picture \"{}\"; not shown",
                           game.address, game.picture);
        }
    }
    return games;
}

// The banner is the ad panel of the release-date check: it appears from the release date on.
CrossPromoBanner* BuildCrossPromoBanner(fo::Engine& e, fo::GameObject& mainPanel,
                                        const StoreSettings& addresses, fo::AppServices* app) {
    const std::vector<PromotedGame> games = GamesWithArt(e, addresses);
    const std::string firstPicture = games.empty() ? std::string() : games[0].picture;
    fo::Image* picture = fo::CreateImage(mainPanel, "CrossPromoBanner", firstPicture,
                                         fo::Anchor::TopLeft, {40, -145}, {360, 210});
    auto* banner = picture->gameObject().AddComponent<CrossPromoBanner>();
    // The banner gets the same filtered list, so its first entry matches the picture the card was
    // created with.
    banner->SetGames(games);
    banner->SetAppServices(app);
    fo::Button* download = fo::CreateButton(picture->gameObject(), "DownloadButton", "Download",
                                            fo::Anchor::Bottom, {0, 30}, {240, 60});
    OnClick(download, banner, &CrossPromoBanner::DownloadBtnClick);
    if (games.empty()) {
        // No card at all rather than an empty one: the release date never shows it.
        picture->gameObject().SetActive(false);
        return banner;
    }

    // The date check lives on an object of its own; the card it switches is handed to it below
    // through AdsPanl.
    auto* releaseDate = e.CreateObject("TimeLimitAds")->AddComponent<ReleaseDatePanel>();
    if (const auto* ads = e.services().Get<AdsContent>()) {
        releaseDate->Day = ads->Day;
        releaseDate->Month = ads->Month;
        releaseDate->Year = ads->Year;
    } else {
        fo::Log::Error("menu scene: no ad content; the promotion banner uses the default date");
    }
    if (const auto* clock = e.services().Get<fo::LocalClock>()) {
        // The lambda keeps a plain pointer to the clock service, which must therefore outlive the
        // date check, and reads the time anew on each call.
        releaseDate->SetLocalClock([clock] { return clock->Now(); });
    } else {
        fo::Log::Error("menu scene: no local clock; the release date is read on the wall clock");
    }
    releaseDate->AdsPanl = &picture->gameObject();
    return banner;
}

void BuildReview(fo::Engine& e, fo::GameObject& mainPanel, fo::SdkSandbox* sdk) {
    auto* review = e.CreateObject("Review")->AddComponent<InAppReview>();
    if (sdk) {
        review->SetReviewClients(SandboxReviewClients(sdk->Review()));
    } else {
        fo::Log::Error("menu scene: no SDK services; the review control does nothing");
    }
    // Takes the place under the Store button: the menu's left column steps down by 130 units from
    // 120, and -270 is its fourth row.
    fo::Button* button = fo::CreateButton(mainPanel, "ReviewButton", "Review", fo::Anchor::Left,
                                          {240, -270}, {360, 110});
    OnClick(button, review, &InAppReview::ShowInAppReview);
}

}  // namespace

void BuildMenuExtras(fo::Engine& e, const MenuExtrasTargets& targets) {
    // The connectivity Ref is not tested here, because the hooks cope with an empty one.
    if (!targets.mainPanel || !targets.menu) {
        fo::Log::Error("menu scene: no main menu to hang the extras on");
        return;
    }
    const StoreSettings addresses = Addresses(e);
    auto* app = e.services().Get<fo::AppServices>();
    auto* sdk = e.services().Get<fo::SdkSandbox>();
    // Null without the SDK; the links are still set, with no share sheet to hand on.
    fo::share::ShareSheet* share = sdk ? &sdk->Share() : nullptr;
    targets.menu->SetLinks(MenuLinks(app, share, addresses, Hooks(targets.connectivity)));
    targets.menu->gameObject().AddComponent<PushNotifications>();
    BuildCrossPromoBanner(e, *targets.mainPanel, addresses, app);
    BuildReview(e, *targets.mainPanel, sdk);
}
