#include "main/Runtime.h"

#include "core/GraphicsContent.h"
#include "core/PoseContent.h"
#include "missions/MapPlacement.h"
#include "platform/app/ProcessLauncher.h"

#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/GameplayScene.h"
#include "scenes/MenuScene.h"

namespace fo {

std::unique_ptr<Runtime> Runtime::Create(const RuntimeOptions& options, std::string* error) {
    auto opened = SqliteStore::Open(options.dataDir);
    if (!opened.store) {
        *error = opened.error;
        return nullptr;
    }
    std::unique_ptr<Runtime> rt(new Runtime());
    rt->store_ = std::move(opened.store);
    if (options.fresh) {
        rt->store_->Clear();
        Log::Info("store cleared for a fresh start (--fresh)");
    }
    if (options.deterministic) {
        rt->clock_ = std::make_unique<DeterministicClock>();
    } else {
        rt->clock_ = std::make_unique<RealClock>();
    }
    rt->app_.SetUrlLauncher(options.startPrograms ? MakeProcessUrlLauncher()
                                                  : AppServices::RecordOnlyUrlLauncher());
    rt->engine_ = std::make_unique<Engine>(*rt->clock_);
    // Each frame's writes go to the store's writer thread when the frame ends.
    rt->storeHook_ = std::make_unique<StoreFrameHook>(*rt->store_);
    rt->engine_->AddSystem(rt->storeHook_.get());
    rt->quitOnSignal_ = std::make_unique<QuitOnSignal>(rt->app_);
    rt->engine_->AddSystem(rt->quitOnSignal_.get());
    if (options.seed) {
        rt->engine_->random().Seed(*options.seed);
    }
    if (!rt->InstallServices(options, error)) {
        return nullptr;
    }
    return rt;
}

namespace {

// Headless runs are deterministic: SDK callbacks handed to the worker thread are delivered
// before the frame ends, so a script sees them on the same frame every run.
class SdkSettle final : public EngineSystem {
public:
    explicit SdkSettle(SdkSandbox& sdk) : sdk_(sdk) {}
    void OnLateFrame(Engine&) override { sdk_.WaitIdle(); }

private:
    SdkSandbox& sdk_;
};

}  // namespace

bool Runtime::InstallServices(const RuntimeOptions& options, std::string* error) {
    Services& services = engine_->services();
    services.Provide<KeyValueStore>(store_.get());
    services.Provide<AppServices>(&app_);
    localClock_ = std::make_unique<LocalClock>(*clock_);
    services.Provide<LocalClock>(localClock_.get());

    // The window front end swaps in the SDL output; headless runs record what was played.
    if (options.makeAudioBackend) {
        audioBackend_ = options.makeAudioBackend();
    }
    if (!audioBackend_) {
        audioBackend_ = std::make_unique<HeadlessAudioBackend>(*clock_);
    }
    audio_ = std::make_unique<AudioSystem>(*audioBackend_);
    audio_->Install(*engine_);
    clips_ = std::make_unique<ClipLibrary>();
    services.Provide<ClipLibrary>(clips_.get());
    ui_ = UiSystem::Install(*engine_);

    physics_ = std::make_unique<PhysicsWorld>();
    physics_->Install(*engine_);
    // The navigation mesh is built from the scene's static boxes each time a scene loads;
    // the placement check builds the map's first, and a mesh once built is saved for the
    // next run.
    navMesh_ = std::make_unique<NavMesh>();
    navMesh_->SetCacheDirectory(options.dataDir / "navmesh");
    navMesh_->SetSource([physics = physics_.get()] {
        std::vector<NavMeshBox> boxes;
        // Soldiers' body parts are static boxes too; they must not cut holes in the mesh. Map
        // pieces that are no obstacle (see-through fences) stay out of it as well.
        const LayerMask baked =
            kAllLayers & ~MaskOf(Layer::kEnemy) & ~MaskOf(Layer::kIgnoreRaycast);
        for (BoxCollider* box : physics->StaticBoxColliders(baked)) {
            boxes.push_back({box->WorldCentre(), box->WorldRotation(), box->WorldSize()});
        }
        return boxes;
    });
    navMesh_->Install(*engine_);
    agentSpacing_ = std::make_unique<AgentSpacing>();
    agentSpacing_->Install(*engine_);
    touch_ = touch::TouchInput::Install(*engine_);

    auto sandboxConfig = sandbox::LoadSandboxConfig(options.contentDir / "sandbox.json");
    if (sandboxConfig.error) {
        *error = *sandboxConfig.error;
        return false;
    }
    sdk_ = std::make_unique<SdkSandbox>(*clock_, engine_->dispatcher(), app_, *store_,
                                        options.dataDir, std::move(sandboxConfig.config));
    engine_->AddSystem(sdk_.get());
    AddAdBackLayers();
    // The ad layer asks for each SDK by its own interface, never for the sandbox.
    sdk_->ProvideServices(services);
    bannerReservations_ = BannerReservations::Install(*engine_);
    if (options.deterministic) {
        sdkSettle_ = std::make_unique<SdkSettle>(*sdk_);
        engine_->AddSystem(sdkSettle_.get());
    }
    return RegisterScenes(options, error);
}

bool Runtime::RegisterScenes(const RuntimeOptions& options, std::string* error) {
    AdsContentLoad ads = LoadAdsContent(options.contentDir / "ads.json");
    if (ads.error) {
        *error = *ads.error;
        return false;
    }
    adsContent_ = std::move(ads.content);
    engine_->services().Provide<AdsContent>(&adsContent_);
    GameContentLoad game = LoadGameContent(options.contentDir);
    if (game.error) {
        *error = *game.error;
        return false;
    }
    gameContent_ = std::move(game.content);
    engine_->services().Provide<GameContent>(&gameContent_);
    MenuContentLoad menu = LoadMenuContent(options.contentDir);
    if (menu.error) {
        *error = *menu.error;
        return false;
    }
    menuContent_ = std::move(menu.content);
    engine_->services().Provide<MenuContent>(&menuContent_);
    ShopContentLoad shop = LoadShopContent(options.contentDir);
    if (shop.error) {
        *error = *shop.error;
        return false;
    }
    shopContent_ = std::move(shop.content);
    engine_->services().Provide<ShopContent>(&shopContent_);
    engine_->services().Provide<fo::kit::WeaponStatsSource>(&shopContent_);
    app_.SetQualityNames(menuContent_.qualityLevels);
    GraphicsContentLoad graphics =
        LoadGraphicsContent(options.contentDir, menuContent_.qualityLevels.size());
    if (graphics.error) {
        *error = *graphics.error;
        return false;
    }
    app_.SetQualityProfiles(std::move(graphics.content.levels));
    app_.SetEffectTimes(graphics.content.effects);
    PoseContentLoad poses = LoadPoseContent(options.contentDir);
    if (poses.error) {
        *error = *poses.error;
        return false;
    }
    soldierPoses_ = std::move(poses.poses);
    engine_->services().Provide<fo::kit::SoldierPoseSet>(&soldierPoses_);
    if (!LoadLevelWorld(options.contentDir, error)) {
        return false;
    }
    StoreSettingsLoad store = LoadStoreSettings(options.contentDir / kStoreFile);
    if (store.error) {
        *error = *store.error;
        return false;
    }
    storeSettings_ = std::move(store.settings);
    engine_->services().Provide<StoreSettings>(&storeSettings_);
    RegisterStartupScene(*engine_);
    RegisterMenuScene(*engine_);
    RegisterGameplayScene(*engine_);
    return true;
}

bool Runtime::LoadLevelWorld(const std::filesystem::path& contentDir, std::string* error) {
    const std::filesystem::path mapFile = contentDir / kBaseMapFile;
    MapContentLoad map = LoadMapContent(mapFile);
    if (map.error) {
        *error = *map.error;
        return false;
    }
    if (auto misplaced =
            CheckLevelPlacement(map.map, gameContent_, *navMesh_,
                                (contentDir / kLevelsFile).string(), mapFile.string())) {
        *error = *misplaced;
        return false;
    }
    mapContent_ = std::move(map.map);
    engine_->services().Provide<MapContent>(&mapContent_);
    HudLayoutLoad hud = LoadHudLayout(contentDir / kHudFile);
    if (hud.error) {
        *error = *hud.error;
        return false;
    }
    hudLayout_ = std::move(hud.layout);
    engine_->services().Provide<HudLayout>(&hudLayout_);
    ScreenLayoutsLoad screens =
        LoadScreenLayouts(contentDir / kScreenLayoutsFolder, kShippedScreenLayoutFiles);
    if (screens.error) {
        *error = *screens.error;
        return false;
    }
    screenLayouts_ = std::move(screens.layouts);
    engine_->services().Provide<ScreenLayouts>(&screenLayouts_);
    return true;
}

// The ad networks' screens lie over the whole game: the back key never reaches what they
// cover. A full-screen ad closes on it once its close control shows, as a phone's does; the
// consent form waits for the player's answer.
void Runtime::AddAdBackLayers() {
    SdkSandbox* sdk = sdk_.get();
    adLayers_.push_back(
        touch_->backStack().Add({.name = "full-screen ad",
                                 .height = touch::back_layer::kFullScreenAd,
                                 .open = [sdk] { return sdk->Core().Showing().has_value(); },
                                 .back =
                                     [sdk] {
                                         if (sdk->CloseControlShowing()) {
                                             sdk->PressCloseControl();
                                         }
                                     }}));
    adLayers_.push_back(
        touch_->backStack().Add({.name = "consent form",
                                 .height = touch::back_layer::kConsentForm,
                                 .open = [sdk] { return sdk->Consent().IsFormShowing(); },
                                 .back = nullptr}));
}

Runtime::~Runtime() {
    if (touch_) {
        for (const auto id : adLayers_) {
            touch_->backStack().Remove(id);
        }
    }
    // Scene objects may still call services from OnDestroy; the SDK's worker may still feed
    // the engine's dispatcher until the sandbox is gone.
    if (engine_) {
        engine_->Shutdown();
        engine_->services().Provide<ScreenReservations>(nullptr);
        if (sdk_) {
            engine_->RemoveSystem(sdk_.get());
        }
        if (sdkSettle_) {
            engine_->RemoveSystem(sdkSettle_.get());
        }
        engine_->RemoveSystem(storeHook_.get());
        engine_->RemoveSystem(quitOnSignal_.get());
        agentSpacing_->Uninstall(*engine_);
        navMesh_->Uninstall(*engine_);
        physics_->Uninstall(*engine_);
    }
    sdk_.reset();
    engine_.reset();
}

}  // namespace fo
