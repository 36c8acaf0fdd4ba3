/*
 * Runs the main menu's panels, its back-key quit and its calls to the ad, analytics and link
 * services. Start sets game time running and registers the back layer; LateUpdate then records,
 * frame by frame, whether the bare menu was showing, and the layer's open test reads that together
 * with the present state. OnDestroy takes the layer off again. The button methods switch panels or
 * pass the call on, and a missing panel, app service, analytics or set of links is logged instead
 * of being used.
 */
#include "flow/MainMenu.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "flow/AdCalls.h"
#include "flow/BackKeyScreens.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/sdk/analytics/Analytics.h"

namespace {

// When the panel is not there only the error is logged, so a caller that hides one panel and shows
// another still does the other half.
void Show(const fo::Ref<fo::GameObject>& panel, bool on, const char* what) {
    if (fo::GameObject* object = panel.Get()) {
        object->SetActive(on);
    } else {
        fo::Log::Errorf("MainMenu: no {} panel is set", what);
    }
}

}  // namespace

fo::AppServices* MainMenu::App() const {
    auto* app = engine().services().Get<fo::AppServices>();
    if (!app) {
        fo::Log::Error("MainMenu: no app services are running");
    }
    return app;
}

void MainMenu::Start() {
    // If time were still stopped here, OnMainPanel would be false and the back key could not quit.
    engine().SetTimeScale(1.0);
    wasOnMainPanel_ = OnMainPanel();
    // The callbacks capture this component, so the layer must not outlive it; OnDestroy removes it
    // by the id kept here.
    backLayer_ =
        AddBackLayer(engine(), {.name = "main menu",
                                .height = fo::touch::back_layer::kScene,
                                .open = [this] { return wasOnMainPanel_ && OnMainPanel(); },
                                .back =
                                    [this] {
                                        // Set once and not cleared here, so repeated back presses
                                        // ask to quit only once; the quit control itself does not
                                        // look at it.
                                        if (!quitting_) {
                                            quitting_ = true;
                                            QuitButton();
                                        }
                                    }});
    WithAds(engine(), "MainMenu", [](AdManager& ads) {
        ads.ShowBanner02();
        ads.ShowBanner();
        ads.RequestInterstitial();
        ads.HideAdmobBannerRectangle();
    });
    if (analytics) {
        analytics->LogEvent("MainManue", "Start_Scne", "1");
    } else {
        fo::Log::Error("MainMenu: no analytics service; the menu's event is not logged");
    }
}

// Time stands still while the no-network panel is up.
bool MainMenu::OnMainPanel() const {
    const fo::GameObject* main = CurrentPanel.Get();
    if (!main || !main->activeInHierarchy() || engine().time().timeScale <= 0.0) {
        return false;
    }
    // The wheel and the store open without hiding the menu panel, so that panel being active is
    // not enough. An unset panel counts as closed.
    for (const fo::Ref<fo::GameObject>* over :
         {&NextPanel, &settingsPanel, &StorePanel, &DailyRewardPanel, &SpinPanel}) {
        if (const fo::GameObject* panel = over->Get(); panel && panel->activeInHierarchy()) {
            return false;
        }
    }
    return true;
}

// The back key quits from the main menu panel only, and only when that panel was up on the
// frame before too: the press that closed a panel over it must not quit as well. The stack
// reads the key before LateUpdate, so this is the frame before's state when a press comes.
void MainMenu::LateUpdate() {
    wasOnMainPanel_ = OnMainPanel();
}

void MainMenu::OnDestroy() {
    RemoveBackLayer(engine(), backLayer_);
}

void MainMenu::PlayButton() {
    Show(CurrentPanel, false, "main menu");
    Show(NextPanel, true, "level selection");
    fo::KeyValueStore& store = GameStore(engine(), "MainMenu");
    // Only the first play writes kAutomatic; later ones find the marker at 1 and leave whatever
    // value is stored by then.
    if (store.GetInt(SavedKeys::kRepeatAuto) != 1) {
        fo::StoreTransaction transaction(store);  // the marker with the value it guards
        store.SetInt(SavedKeys::kAutomatic, 1);
        store.SetInt(SavedKeys::kRepeatAuto, 1);
    }
    WithAds(engine(), "MainMenu", [](AdManager& ads) {
        ads.ExecuteSequence_Interstitial(0);
        ads.RequestInterstitialDelayed(2.0f);
    });
}

void MainMenu::SettingButton() {
    Show(CurrentPanel, false, "main menu");
    Show(settingsPanel, true, "settings");
}

void MainMenu::DailyRewardButton() {
    Show(CurrentPanel, false, "main menu");
    Show(DailyRewardPanel, true, "daily rewards");
}

void MainMenu::SpinButton() {
    Show(SpinPanel, true, "fortune wheel");
}

void MainMenu::StoreButton() {
    Show(StorePanel, true, "item store");
}

void MainMenu::QuitButton() {
    if (fo::AppServices* app = App()) {
        app->Quit();
    }
}

MenuLinks* MainMenu::Links(const char* control) {
    if (!links_) {
        fo::Log::Errorf("MainMenu: {}: no menu links were handed in; nothing opens", control);
        return nullptr;
    }
    // The pointer leads into links_, so it is for immediate use: another SetLinks call replaces
    // the object it points to.
    return &*links_;
}

void MainMenu::MoreGames() {
    if (MenuLinks* links = Links("MoreGames")) {
        links->MoreGames();
    }
}

void MainMenu::RateUs() {
    if (MenuLinks* links = Links("RateUs")) {
        links->RateUs();
    }
}

void MainMenu::PrivacyButton() {
    if (MenuLinks* links = Links("PrivacyButton")) {
        links->PrivacyButton();
    }
}

void MainMenu::ShareButton() {
    if (MenuLinks* links = Links("ShareButtonClick")) {
        links->ShareButtonClick();
    }
}
