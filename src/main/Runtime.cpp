#include "main/Runtime.h"

#include "platform/engine/Log.h"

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
        auto clock = std::make_unique<DeterministicClock>();
        rt->deterministic_ = clock.get();
        rt->clock_ = std::move(clock);
    } else {
        rt->clock_ = std::make_unique<RealClock>();
    }
    rt->engine_ = std::make_unique<Engine>(*rt->clock_);
    if (options.seed) {
        rt->engine_->random().Seed(*options.seed);
    }
    rt->InstallServices();
    return rt;
}

void Runtime::InstallServices() {
    Services& services = engine_->services();
    services.Provide<KeyValueStore>(store_.get());
    services.Provide<AppServices>(&app_);

    // The window front end swaps in the SDL output; headless runs record what was played.
    audioBackend_ = std::make_unique<HeadlessAudioBackend>(*clock_);
    audio_ = std::make_unique<AudioSystem>(*audioBackend_);
    audio_->Install(*engine_);
    clips_ = std::make_unique<ClipLibrary>();
    services.Provide<ClipLibrary>(clips_.get());
}

Runtime::~Runtime() {
    // Scene objects may still call services from OnDestroy.
    engine_.reset();
}

}  // namespace fo
