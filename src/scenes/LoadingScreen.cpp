/*
 * Builds a full-screen loading panel under a parent object and hands back the component that runs
 * it. The widgets are created first, from the background up to the progress bar. A LoadingPanel is
 * then added to the same panel object and given the bar, the pictures, the target scene index and
 * the timing values. Nothing is animated or loaded here; the builder only sets the starting state,
 * which is an empty bar with the first layer visible.
 */
#include "scenes/LoadingScreen.h"

#include "core/MenuContent.h"
#include "flow/LoadingPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <string>

namespace {

// The layers tint the background in turn while the player waits.
const fo::Color kLayerTints[4] = {
    {0.10f, 0.14f, 0.10f, 1.0f},
    {0.14f, 0.18f, 0.12f, 1.0f},
    {0.18f, 0.20f, 0.14f, 1.0f},
    {0.12f, 0.16f, 0.18f, 1.0f},
};

}  // namespace

LoadingPanel* BuildLoadingScreen(fo::GameObject& parent, const LoadingScreenSettings& settings,
                                 const MenuContent& content) {
    fo::GameObject& panel = fo::CreatePanel(parent, settings.name)->gameObject();
    panel.SetActive(settings.active);
    fo::Image* background = fo::CreateImage(panel, "Background", "Background", fo::Anchor::Center,
                                            {0, 0}, {1920, 1080});
    background->color = fo::Color{0.08f, 0.10f, 0.08f, 1.0f};
    background->raycastTarget = false;
    fo::UiRect::Of(background->gameObject()).fillsScreen = true;
    std::vector<fo::Ref<fo::Image>> layers;
    for (int i = 0; i < 4; ++i) {
        // Created after the background, so the layers lie over it. The loop count must match the
        // four entries of kLayerTints, since i indexes that table directly.
        fo::Image* layer = fo::CreateImage(panel, "Layer " + std::to_string(i), "Background",
                                           fo::Anchor::Center, {0, 0}, {1920, 1080});
        layer->color = kLayerTints[i];
        layer->raycastTarget = false;
        fo::UiRect::Of(layer->gameObject()).fillsScreen = true;
        // The first layer shows from the start; the others come in turn.
        layer->gameObject().SetActive(i == 0);
        layers.emplace_back(layer);
    }
    // The game's name over the changing layers, the bar in a dark track, and a tip below.
    fo::Text* name =
        fo::CreateText(panel, "GameName", "FIELD OPS", fo::Anchor::Center, {0, 280}, {1200, 160});
    name->alignment = fo::TextAnchor::MiddleCenter;
    name->color = fo::Color::Rgba8(255, 226, 170);
    fo::Text* title =
        fo::CreateText(panel, "Title", "Loading...", fo::Anchor::Center, {0, 60}, {800, 90});
    title->alignment = fo::TextAnchor::MiddleCenter;
    title->color = fo::Color::White();  // over the dark layers
    // The track and the bar share the centre (0, -40). With 920x56 against 900x40, a dark rim of
    // 10 units stays visible at the left and right and 8 units above and below.
    fo::Image* track =
        fo::CreateImage(panel, "BarTrack", "UISprite", fo::Anchor::Center, {0, -40}, {920, 56});
    track->color = fo::Color::Rgba8(12, 16, 12, 200);
    track->raycastTarget = false;
    fo::Text* tip = fo::CreateText(panel, "Tip", "Head shots count towards your objectives",
                                   fo::Anchor::Center, {0, -160}, {1400, 70});
    tip->alignment = fo::TextAnchor::MiddleCenter;
    tip->color = fo::Color::Rgba8(200, 210, 200);
    fo::Image* bar =
        fo::CreateImage(panel, "Bar", "UISprite", fo::Anchor::Center, {0, -40}, {900, 40});
    bar->type = fo::ImageType::Filled;
    // The filled part starts at zero, so the player first sees just the track.
    bar->SetFillAmount(0.0f);

    auto* loader = panel.AddComponent<LoadingPanel>();
    loader->LoadingBars = {bar};
    loader->LoadingSceneIndex = settings.sceneToLoad;
    loader->wait = content.loaderWait;
    loader->mainbg = background;
    // Hands the list over to the loader; `layers` must not be read after this line.
    loader->mainlayers = std::move(layers);
    loader->startupFillRate = content.startupFillRate;
    loader->startupInterstitialHold = content.startupInterstitialHold;
    loader->startupBannerHold = content.startupBannerHold;
    loader->panelModeWait = content.panelModeWait;
    loader->backgroundLayerStep = content.backgroundLayerStep;
    // The component belongs to the panel object, so a caller can show or hide the whole screen
    // through the result's gameObject().
    return loader;
}
