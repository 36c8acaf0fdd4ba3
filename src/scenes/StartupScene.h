#pragma once
// The start-up scene (build index 0, "Startup"): the ad manager with its two network
// handlers, the seven primary ad components, the ad settings, the consent component, the
// rewarded-ad loading overlay with its close button and the native-ad canvas, all under
// the manager so they survive every later scene load. The values come from
// content/ads.json (AdsContent), provided to the engine's locator before the scene builds.

#include "ads/AdsContent.h"

namespace fo {
class Engine;
}

class AdManager;
class AdSettings;

// Sets the manager's fields and the settings from `content`.
void ApplyAdsContent(const AdsContent& content, AdManager& manager, AdSettings& settings);

inline constexpr int kStartupSceneIndex = 0;
inline constexpr const char* kStartupSceneName = "Startup";

// Builds the scene into the engine now (inside a scene load or a test).
void BuildStartupScene(fo::Engine& engine, const AdsContent& content);
// Registers the scene at build index 0. It builds from the AdsContent service when one is
// provided, else (logged) from the AdsContent defaults.
void RegisterStartupScene(fo::Engine& engine);
