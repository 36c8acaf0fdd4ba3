#pragma once
// What the game asks of the device: open an address, quit, reachability, identity,
// platform, screen and graphics quality. One instance per run, reached through Services.

#include "platform/app/GraphicsQuality.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

enum class RuntimePlatform { Android, IPhonePlayer, Other };

const char* ToString(RuntimePlatform platform);

struct ScreenSize {
    int width = 1920;
    int height = 1080;
};

class AppServices {
public:
    // Launches a URL without a shell (argv only). Gets the URL after it passed validation.
    using UrlLauncher = std::function<bool(const std::string& url)>;

    AppServices();

    // Only http, https and the app-store schemes (market, itms-apps, itms-appss) are opened;
    // anything else is refused with an error. Returns whether the address was handed on.
    bool OpenURL(std::string_view url);
    static bool IsAllowedUrl(std::string_view url);
    // Every address handed on, in order (tests and automation read it).
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    // Who opens an address. By default nobody: the address is recorded and logged, so tests,
    // headless and scripted runs never start a program. The desktop front end's runtime sets
    // the desktop's opener (MakeProcessUrlLauncher).
    void SetUrlLauncher(UrlLauncher launcher) { launcher_ = std::move(launcher); }
    static UrlLauncher RecordOnlyUrlLauncher();

    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    bool IsInternetReachable() const { return reachable_; }
    void SetInternetReachable(bool reachable) { reachable_ = reachable; }

    const std::string& ProductName() const { return productName_; }
    const std::string& ApplicationIdentifier() const { return applicationId_; }
    void SetIdentity(std::string productName, std::string applicationId);

    // The desktop build reports Android by default so the ad layer's Android ids apply.
    RuntimePlatform Platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }

    bool KeepScreenAwake() const { return keepAwake_; }
    void SetKeepScreenAwake(bool on) { keepAwake_ = on; }

    const std::vector<std::string>& QualityNames() const { return qualityNames_; }
    // The game's content names the levels; an empty list is refused and the current kept.
    // A current level past the new list moves to its last level.
    void SetQualityNames(std::vector<std::string> names);
    int QualityLevel() const { return qualityLevel_; }
    // Out-of-range levels are refused with an error and the current level kept.
    void SetQualityLevel(int level);

    // What each quality level draws, in level order (the game's content sets them).
    void SetQualityProfiles(std::vector<GraphicsQuality> profiles);
    // The current level's settings; the defaults when the content gave none for it.
    const GraphicsQuality& CurrentQuality() const;
    // How long the shot and blast effects show (the game's content sets them).
    const EffectLifetimes& EffectTimes() const { return effectLifetimes_; }
    void SetEffectTimes(const EffectLifetimes& lifetimes) { effectLifetimes_ = lifetimes; }

    ScreenSize Screen() const { return screen_; }
    void SetScreen(ScreenSize size) { screen_ = size; }

private:
    std::vector<std::string> openedUrls_;
    UrlLauncher launcher_;
    bool quitRequested_ = false;
    bool reachable_ = true;
    std::string productName_ = "Field Ops";
    std::string applicationId_ = "com.fieldops.game";
    RuntimePlatform platform_ = RuntimePlatform::Android;
    bool keepAwake_ = false;
    std::vector<std::string> qualityNames_;
    int qualityLevel_ = 2;
    std::vector<GraphicsQuality> qualityProfiles_;
    GraphicsQuality defaultQuality_;
    EffectLifetimes effectLifetimes_;
    ScreenSize screen_;
};

}  // namespace fo
