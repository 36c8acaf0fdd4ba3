#pragma once
// A loading panel. In scene mode it loads `LoadingSceneIndex` in the background and lets it
// in after `wait` seconds; in the start-up scene it never lets it in and requests an
// interstitial every 9 s until the ad manager moves on to the menu. In panel mode (an entry
// of `gamepanesl` at `panelIndex`) it shows that panel after 3 s instead of loading anything.

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <vector>

class LoadingPanel : public fo::Component {
public:
    std::shared_ptr<fo::AsyncOperation> AsyOp;
    std::vector<fo::Ref<fo::Image>> LoadingBars;
    std::vector<fo::Ref<fo::GameObject>> RotateLoadingBars;  // decoration only
    int LoadingSceneIndex = 0;
    float wait = 3.0f;
    int panelIndex = 0;
    std::vector<fo::Ref<fo::GameObject>> gamepanesl;
    fo::Ref<fo::Image> mainbg;
    std::vector<fo::Ref<fo::Image>> mainlayers;
    // Tunables the scene builders set from content; the defaults are the shipped values.
    float startupFillRate = 0.1f;  // the start-up scene fills slowly: the ad manager ends it
    float startupInterstitialHold = 3.0f;
    float startupBannerHold = 6.0f;
    float panelModeWait = 3.0f;
    float backgroundLayerStep = 1.2f;

    bool PanelMode() const;
    std::string TypeName() const override { return "LoadingPanel"; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    fo::Routine LoadingRoutine();
    fo::Routine PanelRoutine();
    fo::Routine SceneRoutine();
    fo::Routine BackgroundRoutine();
    void StartRoutines();
    void ResetBars();
    void ShowLayer(std::size_t index);
    bool InStartupScene() const;
    template <typename Call>
    void Ads(Call&& call);
};
