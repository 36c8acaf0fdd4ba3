#pragma once
// A small shooter-kit world on the deterministic clock: physics, headless audio with the
// standard clips, an in-memory store, a ground box and the scene's KitEvents, plus a scripted
// input state and a player rig builder.
//
// Member order matters: the services outlive the engine, whose teardown still reaches them.
// Frames are one physics step long (kFrame), so "N frames" is also "N physics steps".

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/Damage.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/PlayerInput.h"
#include "platform/fpskit/player/PlayerRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fo::test {

constexpr double kFrame = 0.02;

// The game's input reader stands behind this in a real scene; tests set the fields directly.
// It records every aim-ray result the player hands it.
class ScriptedInput : public kit::PlayerInput {
public:
    std::vector<std::optional<RaycastHit>> aimRays;
    void OnAimRay(const std::optional<RaycastHit>& hit) override { aimRays.push_back(hit); }
};

// A Damageable box that keeps every hit it takes.
class DamageTarget : public Component, public kit::Damageable {
public:
    std::vector<kit::DamageInfo> hits;
    float total = 0.0f;
    void ApplyDamage(const kit::DamageInfo& damage) override {
        hits.push_back(damage);
        total += damage.amount;
    }
};

class KitFixture : public ::testing::Test {
protected:
    LogCapture log;
    DeterministicClock clock;
    HeadlessAudioBackend audioBackend{clock};
    AudioSystem audio{audioBackend};
    ClipLibrary clips;
    MemoryStore store;
    PhysicsWorld physics;
    Engine engine{clock};
    GameObject* ground = nullptr;
    kit::KitEvents* events = nullptr;

    KitFixture() {
        physics.Install(engine);
        audio.Install(engine);
        engine.services().Provide<ClipLibrary>(&clips);
        engine.services().Provide<KeyValueStore>(&store);
        ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
        events = engine.CreateObject("KitEvents")->AddComponent<kit::KitEvents>();
    }

    ~KitFixture() override {
        audio.Uninstall();
        physics.Uninstall(engine);
    }

    void Frames(int n) { engine.AdvanceFrames(n, kFrame); }
    void Seconds(double s) { engine.Advance(s, kFrame); }

    // A solid static box on a layer.
    GameObject* Box(const std::string& name, glm::vec3 centre, glm::vec3 size,
                    int layer = Layer::kDefault) {
        GameObject* box = engine.CreateObject(name);
        box->SetLayer(layer);
        box->transform().SetPosition(centre);
        box->AddComponent<BoxCollider>()->SetSize(size);
        return box;
    }

    // A box that records the damage it takes.
    DamageTarget* Target(const std::string& name, glm::vec3 centre, glm::vec3 size = glm::vec3(1),
                         int layer = Layer::kEnemy) {
        return Box(name, centre, size, layer)->AddComponent<DamageTarget>();
    }

    // The standard player standing on the ground at (x, z), looking along +Z, with a
    // ScriptedInput; started by one frame.
    struct PlayerHandle {
        kit::PlayerRig rig;
        ScriptedInput* input = nullptr;
    };
    PlayerHandle MakePlayer(glm::vec3 feet = glm::vec3(0.0f), kit::PlayerRigOptions options = {}) {
        options.position = feet + glm::vec3(0.0f, options.height / 2.0f + 0.05f, 0.0f);
        PlayerHandle handle;
        handle.rig = kit::BuildPlayerRig(engine, options);
        handle.input = handle.rig.root->AddComponent<ScriptedInput>();
        Frames(1);
        return handle;
    }
};

}  // namespace fo::test
