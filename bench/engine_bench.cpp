// Cost of one engine frame with N live components (enabled, on active objects, with an
// Update) beside M dormant ones: the other levels' content the scene holds switched off.
// A frame should cost what is live, not what is loaded.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker final : public fo::Component {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
    void LateUpdate() override { ticks += 2; }
};

// A component with no frame hooks at all, like most of a level's parts.
class Inert final : public fo::Component {};

void BM_EngineFrame(benchmark::State& state) {
    const auto live = static_cast<int>(state.range(0));
    const auto dormant = static_cast<int>(state.range(1));
    fo::LogCapture quiet;
    fo::DeterministicClock clock;
    fo::Engine engine(clock);
    for (int i = 0; i < live; ++i) {
        fo::GameObject* o = engine.CreateObject("Live");
        o->AddComponent<Ticker>();
        o->AddComponent<Inert>();
    }
    fo::GameObject* stored = engine.CreateObject("OtherLevels");
    for (int i = 0; i < dormant; ++i) {
        engine.CreateObject("Dormant", stored)->AddComponent<Ticker>();
    }
    stored->SetActive(false);
    engine.AdvanceFrames(2);
    for (auto _ : state) {
        engine.AdvanceFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineFrame)
    ->Args({100, 0})
    ->Args({100, 2000})
    ->Args({1000, 0})
    ->Args({1000, 2000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
