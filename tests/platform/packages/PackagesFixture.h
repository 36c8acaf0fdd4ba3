#pragma once
// A deterministic engine with physics, the UI system and an in-memory store.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace fo::packages::test {

class PackagesTest : public ::testing::Test {
protected:
    DeterministicClock clock;
    MemoryStore store;
    std::unique_ptr<UiSystem> ui;
    Engine engine{clock};
    PhysicsWorld physics;  // leaves the engine when it goes, so it goes first
    LogCapture log;

    PackagesTest() {
        ui = UiSystem::Install(engine);
        physics.Install(engine);
        engine.services().Provide<KeyValueStore>(&store);
    }
    ~PackagesTest() override { engine.Shutdown(); }
};

}  // namespace fo::packages::test
