#pragma once
// A small level for the controls: a deterministic engine with physics, the input rig, the UI
// system and an in-memory store, and a player (the kit's Player with the game's InputControl)
// standing at the origin looking along +Z.

#include "controls/InputControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemoryStore.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace controls::test {

class ControlsTest : public ::testing::Test {
protected:
    fo::DeterministicClock clock;
    fo::MemoryStore store;
    std::unique_ptr<fo::UiSystem> ui;
    std::unique_ptr<fo::touch::TouchInput> rigOwner;
    fo::Engine engine{clock};
    fo::PhysicsWorld physics;  // leaves the engine when it goes, so it goes first
    fo::LogCapture log;
    fo::touch::TouchInput* rig = nullptr;

    ControlsTest() {
        ui = fo::UiSystem::Install(engine);
        rigOwner = fo::touch::TouchInput::Install(engine);
        rig = rigOwner.get();
        physics.Install(engine);
        physics.SetGravity({0, 0, 0});
        engine.services().Provide<fo::KeyValueStore>(&store);
    }
    ~ControlsTest() override { engine.Shutdown(); }

    void SetAutomatic(int mode) { store.SetInt("Automatic", mode); }
    int Automatic() const { return store.GetInt("Automatic", 0); }

    // The player at the origin, aiming along +Z; started by one frame.
    InputControl& SpawnPlayer() {
        fo::GameObject* root = engine.CreateObject("Player");
        root->SetTag("Player");
        root->SetLayer(fo::Layer::kPlayer);
        player = root->AddComponent<fo::kit::Player>();
        input = root->AddComponent<InputControl>();
        Frames(1);
        return *input;
    }

    // A 2 x 2 x 1 box collider `distance` units ahead of the player, on `layer`.
    fo::GameObject* Ahead(const std::string& name, float distance, int layer) {
        fo::GameObject* object = engine.CreateObject(name);
        object->SetLayer(layer);
        object->transform().SetPosition({0, 0, distance});
        object->AddComponent<fo::BoxCollider>()->SetSize({2, 2, 1});
        return object;
    }

    // One physics step per frame, so each frame runs exactly one aim check.
    void Frames(int n) { engine.AdvanceFrames(n, 0.02); }

    fo::kit::Player* player = nullptr;
    InputControl* input = nullptr;
};

}  // namespace controls::test
