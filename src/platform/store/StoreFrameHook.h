#pragma once
// Ties the store to the engine's loop: each frame's writes are handed on to be saved when the
// frame ends, and everything is on disk before the app goes to the background, where a phone
// may end it without another word. Owned by whoever composes the run; registered with
// Engine::AddSystem.

#include "platform/engine/EngineSystem.h"
#include "platform/store/KeyValueStore.h"

namespace fo {

class StoreFrameHook final : public EngineSystem {
public:
    explicit StoreFrameHook(KeyValueStore& store) : store_(store) {}

    void OnFrameEnd(Engine&) override { store_.EndFrame(); }
    void OnApplicationPause(Engine&, bool paused) override {
        if (paused) {
            store_.Flush();
        }
    }

private:
    KeyValueStore& store_;
};

}  // namespace fo
