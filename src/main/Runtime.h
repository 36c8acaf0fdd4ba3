#pragma once
// The composition root of one run: the clock, the engine, the saves and the device services,
// with every service handed to the engine's locator. Scenes register here as they arrive.

#include "ads/BannerReservations.h"
#include "core/HudLayout.h"
#include "core/MapContent.h"
#include "core/MenuContent.h"
#include "core/ScreenLayouts.h"
#include "extras/StoreSettings.h"
#include "missions/GameContent.h"
#include "platform/app/AppServices.h"
#include "platform/app/LocalClock.h"
#include "platform/app/QuitSignals.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/fpskit/enemies/SoldierPose.h"
#include "platform/navigation/AgentSpacing.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreFrameHook.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/UiSystem.h"
#include "scenes/StartupScene.h"
#include "shop/ShopContent.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fo {

struct RuntimeOptions {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    bool deterministic = true;  // headless runs and scripts: time moves by frame steps
    std::optional<std::uint32_t> seed;
    bool fresh = false;
    // Only the desktop front end opens addresses with the desktop's opener; headless and
    // scripted runs record and log them and never start a program.
    bool startPrograms = false;
    // Where sound goes (the window's speakers); null, or no factory, records it headless.
    std::function<std::unique_ptr<AudioBackend>()> makeAudioBackend;
};

class Runtime {
public:
    // Null with an error text when the saves cannot be opened (locked, unusable dir).
    static std::unique_ptr<Runtime> Create(const RuntimeOptions& options, std::string* error);
    ~Runtime();

    Engine& engine() { return *engine_; }
    KeyValueStore& store() { return *store_; }
    SdkSandbox& sdk() { return *sdk_; }
    AppServices& app() { return app_; }
    touch::TouchInput& touch() { return *touch_; }
    LocalClock& localClock() { return *localClock_; }

private:
    Runtime() = default;
    bool InstallServices(const RuntimeOptions& options, std::string* error);
    bool RegisterScenes(const RuntimeOptions& options, std::string* error);
    void AddAdBackLayers();
    // The base map, checked against the levels, and the HUD layout.
    bool LoadLevelWorld(const std::filesystem::path& contentDir, std::string* error);

    std::unique_ptr<Clock> clock_;
    // Outlives the engine: objects' OnDestroy may still write, and its teardown flushes.
    std::unique_ptr<SqliteStore> store_;
    AppServices app_;
    std::unique_ptr<StoreFrameHook> storeHook_;
    std::unique_ptr<QuitOnSignal> quitOnSignal_;
    std::unique_ptr<LocalClock> localClock_;
    // Services outlive the engine: scene objects may call them from OnDestroy.
    std::unique_ptr<AudioBackend> audioBackend_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<ClipLibrary> clips_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavMesh> navMesh_;
    std::unique_ptr<AgentSpacing> agentSpacing_;
    std::unique_ptr<touch::TouchInput> touch_;
    std::unique_ptr<Engine> engine_;
    // Made after the engine (it feeds the engine's dispatcher), torn down after the scene.
    std::unique_ptr<SdkSandbox> sdk_;
    std::vector<touch::BackStack::LayerId> adLayers_;
    std::unique_ptr<EngineSystem> sdkSettle_;
    // Keeps the screens clear of the banners that show.
    std::unique_ptr<BannerReservations> bannerReservations_;
    AdsContent adsContent_;
    GameContent gameContent_;
    MenuContent menuContent_;
    ShopContent shopContent_;
    fo::kit::SoldierPoseSet soldierPoses_;
    MapContent mapContent_;
    HudLayout hudLayout_;
    ScreenLayouts screenLayouts_;
    StoreSettings storeSettings_;
};

}  // namespace fo
