/*
 * Drives a loading panel with two routines side by side: one waits and hands over to a panel or a
 * scene, the other reveals background layers. The bars are filled in Update by time alone, not by
 * the progress of the load. Start launches the routines for the first showing, and OnEnable
 * relaunches them for later showings in panel mode.
 */
#include "flow/LoadingPanel.h"

#include "flow/AdCalls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <algorithm>

template <typename Call>
void LoadingPanel::Ads(Call&& call) {
    WithAds(engine(), "LoadingPanel", std::forward<Call>(call));
}

// An index outside the list or an unset entry means scene mode.
bool LoadingPanel::PanelMode() const {
    if (panelIndex < 0 || panelIndex >= static_cast<int>(gamepanesl.size())) {
        return false;
    }
    return static_cast<bool>(gamepanesl[static_cast<std::size_t>(panelIndex)]);
}

bool LoadingPanel::InStartupScene() const {
    return engine().ActiveSceneIndex() == 0;
}

void LoadingPanel::Start() {
    // Restored before anything starts, because the bars advance by deltaTime and a time scale left
    // at 0 would hold them still.
    engine().SetTimeScale(1.0);
    StartRoutines();
    Ads([](AdManager& ads) {
        ads.ShowBanner();
        ads.HideBanner02();
        ads.ShowAdmobBannerRectangle();
    });
}

void LoadingPanel::OnEnable() {
    if (PanelMode()) {
        ResetBars();
    }
    // A panel-mode loader works again each time its panel is shown again; the first showing
    // starts from Start, before the first frame.
    if (started() && PanelMode()) {
        StartRoutines();
    }
}

// An empty list is plain scene mode and passes quietly; an index outside a filled list is logged,
// and the scene is loaded all the same.
void LoadingPanel::StartRoutines() {
    const bool outside = panelIndex < 0 || panelIndex >= static_cast<int>(gamepanesl.size());
    if (outside && !gamepanesl.empty()) {
        fo::Log::Errorf(
            "LoadingPanel on \"{}\": panelIndex {} is outside gamepanesl; loading scene {}",
            gameObject().name(), panelIndex, LoadingSceneIndex);
    }
    StartRoutine(LoadingRoutine());
    StartRoutine(BackgroundRoutine());
}

void LoadingPanel::ResetBars() {
    for (auto& bar : LoadingBars) {
        if (bar) {
            bar->SetFillAmount(0.0f);
        }
    }
}

void LoadingPanel::Update() {
    // The rate is the share of the bar filled per second: a wait of 3 fills it in 3 s, a startup
    // rate of 0.1 in 10 s, and a wait of 0 or less in 1 s. The cap below lands on exactly 1, which
    // is what the test against 1.0f needs to stop.
    const float rate = InStartupScene() ? startupFillRate : (wait > 0 ? 1.0f / wait : 1.0f);
    const float step = static_cast<float>(engine().time().deltaTime) * rate;
    for (auto& bar : LoadingBars) {
        if (bar && bar->fillAmount() != 1.0f) {
            bar->SetFillAmount(std::min(1.0f, bar->fillAmount() + step));
        }
    }
}

fo::Routine LoadingPanel::LoadingRoutine() {
    if (PanelMode()) {
        co_await PanelRoutine();
    } else {
        co_await SceneRoutine();
    }
}

fo::Routine LoadingPanel::PanelRoutine() {
    fo::Log::Info("Code In Loading");
    co_await fo::WaitForSeconds(panelModeWait);
    Ads([](AdManager& ads) {
        ads.HideAdmobBannerRectangle();
        ads.ShowBanner02();
    });
    // PanelMode was true when this routine was chosen, so the index was in range; the entry is
    // tested again after the wait. The next panel comes up before this one goes.
    if (auto& panel = gamepanesl[static_cast<std::size_t>(panelIndex)]) {
        panel->SetActive(true);
    }
    gameObject().SetActive(false);
}

fo::Routine LoadingPanel::SceneRoutine() {
    AsyOp = engine().LoadSceneAsync(LoadingSceneIndex);
    if (!AsyOp) {
        co_return;  // unknown scene, already logged by the engine
    }
    // Holds the loaded scene back until the wait below is over.
    AsyOp->allowSceneActivation = false;
    for (;;) {
        if (AsyOp->isDone()) {
            co_return;
        }
        // From 0.9 on the load counts as ready and just its activation is outstanding.
        if (AsyOp->progress() < 0.9f) {
            co_await fo::NextFrame();
            continue;
        }
        if (!InStartupScene()) {
            co_await fo::WaitForSeconds(wait);
            Ads([](AdManager& ads) {
                ads.ShowBanner02();
                ads.HideAdmobBannerRectangle();
            });
            AsyOp->allowSceneActivation = true;
            // The new scene replaces this one, and this routine with it.
            while (!AsyOp->isDone()) {
                co_await fo::NextFrame();
            }
            co_return;
        }
        // With the defaults, one pass requests the interstitial after 3 s and changes the banners
        // 6 s later, then goes back to the isDone check.
        co_await fo::WaitForSeconds(startupInterstitialHold);
        Ads([](AdManager& ads) { ads.RequestInterstitial(); });
        co_await fo::WaitForSeconds(startupBannerHold);
        Ads([](AdManager& ads) {
            ads.ShowBanner02();
            ads.HideAdmobBannerRectangle();
        });
    }
}

// Missing or unset layers are skipped, so a panel may have fewer than four.
void LoadingPanel::ShowLayer(std::size_t index) {
    if (index < mainlayers.size() && mainlayers[index]) {
        mainlayers[index]->gameObject().SetActive(true);
    }
}

fo::Routine LoadingPanel::BackgroundRoutine() {
    // Layer 0 comes last: with a step of 1.2 s, layers 1, 2, 3 and 0 appear at about 1.2, 2.4, 3.6
    // and 4.8 s.
    for (std::size_t layer : {1u, 2u, 3u, 0u}) {
        co_await fo::WaitForSeconds(backgroundLayerStep);
        ShowLayer(layer);
    }
}
