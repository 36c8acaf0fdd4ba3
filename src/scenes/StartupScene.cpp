/*
 * Builds the scene that owns the ads: one root object carries the manager, the network handlers,
 * settings, consent component and two overlay canvases become its children, and the parts the
 * manager refers to are then set on its fields. Registration only stores a builder. When the scene
 * loads, that builder looks up the ad content, builds the manager tree, then the loading screen,
 * and applies the screen layouts last. Inside the tree build the content goes in at the end,
 * because it needs both the manager and the settings component to exist.
 */
#include "scenes/StartupScene.h"

#include "scenes/ScreenLayoutApply.h"

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/AdmobAppOpen.h"
#include "ads/AdmobBanners.h"
#include "ads/AdmobFullScreen.h"
#include "ads/AdmobHandler.h"
#include "ads/ConsentController.h"
#include "ads/UnityAdsHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/startup/StartupLoadingScreen.h"

// Overwrites the manager field by field: both ad sequences are replaced, not added to, so applying
// the same content again leaves the manager as it was. A field added to AdsContent reaches the
// manager only with a line here; the settings have their own copy step in
// ApplyAdsContentToSettings.
void ApplyAdsContent(const AdsContent& content, AdManager& manager, AdSettings& settings) {
    manager.Day = content.Day;
    manager.Month = content.Month;
    manager.Year = content.Year;
    manager.isTestAds = content.isTestAds;
    manager.MenuSceneName = content.MenuSceneName;
    manager.interstitialAdSequences = content.interstitialAdSequences;
    manager.rewardedAdSequences = content.rewardedAdSequences;
    ApplyAdsContentToSettings(content, settings);
}

// ---- the scene ------------------------------------------------------------------------

namespace {

// Makes a named object under the parent and hands back its component, so one call both places a
// part in the tree and yields the pointer to wire.
template <typename T>
T* Child(fo::Engine& engine, fo::GameObject& parent, const char* name) {
    return engine.CreateObject(name, &parent)->AddComponent<T>();
}

// The primary network's handler with its seven ad components as children, wired.
void BuildAdmobHandler(fo::Engine& engine, fo::GameObject& manager) {
    fo::GameObject* object = engine.CreateObject("AdmobHandler", &manager);
    auto* handler = object->AddComponent<AdmobHandler>();
    handler->bannerHighECPM = Child<AdmobBanner>(engine, *object, "Banner_HighECPM");
    handler->bannerHighECPM02 = Child<AdmobBanner>(engine, *object, "Banner_HighECPM02");
    handler->bannerRectHighECPM = Child<AdmobBanner>(engine, *object, "BannerRect_HighECPM");
    handler->appOpenHighECPM = Child<AdmobAppOpenAd>(engine, *object, "AppOpen_HighECPM");
    handler->interstitialHighECPM =
        Child<AdmobInterstitial>(engine, *object, "Interstitial_HighECPM");
    handler->rewardedInterstitialHighECPM =
        Child<AdmobRewardedInterstitial>(engine, *object, "RewardedInterstitial_HighECPM");
    handler->rewardedHighECPM = Child<AdmobRewarded>(engine, *object, "Rewarded_HighECPM");
}

// Full-screen, above everything, while a rewarded ad is fetched; its close button (shown
// after 7 s) lets the player give up waiting.
void BuildLoadingOverlay(fo::Engine& engine, fo::GameObject& parent, AdManager& manager) {
    fo::GameObject* overlay = engine.CreateObject("AdLoadingCanvas", &parent);
    // Order 100 against 50 for the native-ad canvas keeps this overlay on top when both show.
    overlay->AddComponent<fo::Canvas>()->sortingOrder = 100;
    fo::UiRect::Stretch(*overlay);
    fo::GameObject* panel = engine.CreateObject("Panel", overlay);
    panel->AddComponent<fo::Panel>();
    fo::UiRect::Stretch(*panel);
    fo::GameObject* label = engine.CreateObject("Label", panel);
    auto* text = label->AddComponent<fo::Text>("Loading ad...");
    text->fontSize = 48;
    text->alignment = fo::TextAnchor::MiddleCenter;
    fo::UiRect::Anchored(*label, fo::Anchor::Center, {0, 0}, {800, 120});
    fo::GameObject* close = engine.CreateObject("CloseButton", panel);
    close->AddComponent<fo::Panel>();
    fo::UiRect::Anchored(*close, fo::Anchor::TopRight, {-40, -40}, {120, 120});
    // The listener holds a Ref instead of the raw pointer and tests Get() at the click, so a click
    // that comes once the manager is gone does nothing.
    fo::Ref<AdManager> managerRef(&manager);
    close->AddComponent<fo::Button>()->onClick.AddListener([managerRef] {
        if (AdManager* m = managerRef.Get()) {
            m->CloseRewardedOverlay();
        }
    });
    manager.adLoadingCanvas = overlay;
    manager.closeButton = close;
}

void BuildNativeAdCanvas(fo::Engine& engine, fo::GameObject& parent, AdManager& manager) {
    fo::GameObject* canvas = engine.CreateObject("NativeAdCanvas", &parent);
    canvas->AddComponent<fo::Canvas>()->sortingOrder = 50;
    fo::UiRect::Stretch(*canvas);
    struct NativePanel {
        const char* name;
        glm::vec2 size;
        AdManager::NativeSize slot;
    };
    // Each row ties a panel's name and size to the slot its pointer goes into, so the loop below
    // serves all three; a new size needs a row here and a NativeSize value.
    const NativePanel panels[] = {
        {"NativeAdvance_Small", {600, 150}, AdManager::NativeSize::Small},
        {"NativeAdvance_Med", {600, 400}, AdManager::NativeSize::Med},
        {"NativeAdvance_Large", {900, 700}, AdManager::NativeSize::Large},
    };
    for (const auto& entry : panels) {
        fo::GameObject* panel = engine.CreateObject(entry.name, canvas);
        panel->AddComponent<fo::Panel>();
        fo::UiRect::Anchored(*panel, fo::Anchor::Center, {0, 0}, entry.size);
        manager.NativeAd(entry.slot).panel = panel;
    }
    manager.NativeAdCanvas = canvas;
}

}  // namespace

void BuildStartupScene(fo::Engine& engine, const AdsContent& content) {
    // Everything the ads need hangs under the manager, which survives every scene load.
    fo::GameObject* root = engine.CreateObject("AdManager");
    auto* manager = root->AddComponent<AdManager>();
    BuildAdmobHandler(engine, *root);
    Child<UnityAdsHandler>(engine, *root, "UnityAdsHandler");
    auto* settings = Child<AdSettings>(engine, *root, "AdSettings");
    auto* consent = Child<ConsentController>(engine, *root, "ConsentController");
    BuildLoadingOverlay(engine, *root, *manager);
    BuildNativeAdCanvas(engine, *root, *manager);
    manager->settings = settings;
    manager->consentController = consent;
    ApplyAdsContent(content, *manager, *settings);
}

void RegisterStartupScene(fo::Engine& engine) {
    engine.scenes().Add(kStartupSceneIndex, kStartupSceneName, [](fo::Engine& e) {
        // Looked up when the scene loads, not when it is registered, so the content may be
        // provided at any time between the two.
        const AdsContent* content = e.services().Get<AdsContent>();
        if (!content) {
            fo::Log::Warning(
                "no AdsContent provided: the start-up scene uses the built-in "
                "defaults of content/ads.json");
        }
        // The conditional yields a temporary copy in both cases, which lives until the call
        // returns; BuildStartupScene may use the reference while it runs but must not keep it.
        BuildStartupScene(e, content ? *content : AdsContent{});
        BuildStartupLoadingScreen(e);
        ApplyScreenLayouts(e);
    });
}
