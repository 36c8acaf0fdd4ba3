#include "scenes/gameplay/EnemyAircraft.h"

#include "controls/InputControl.h"
#include "enemies/AircraftHealth.h"
#include "enemies/AircraftRound.h"
#include "enemies/AircraftSpawner.h"
#include "enemies/AttackAircraft.h"
#include "missions/GameContent.h"
#include "missions/LevelSoldiers.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/MeshRenderer.h"

namespace {

constexpr const char* kWreckTemplate = "AircraftWreck";
constexpr double kWreckSeconds = 3.0;

struct AircraftShape {
    const char* name;
    const char* tag;
    glm::vec3 size;
    fo::Color color;
};

fo::GameObject* BuildAircraft(fo::Engine& e, const AircraftShape& shape) {
    fo::GameObject* craft = e.CreateObject(shape.name);
    craft->SetTag(shape.tag);
    craft->AddComponent<fo::BoxCollider>()->SetSize(shape.size);
    auto* rotor = craft->AddComponent<fo::AudioSource>();
    if (auto* clips = e.services().Get<fo::ClipLibrary>()) {
        rotor->SetClip(clips->Get("HelicopterRotor"));
    }
    rotor->SetLoop(true);
    auto* flight = craft->AddComponent<AttackAircraft>();
    flight->bulletTemplate = kAircraftRoundTemplate;
    if (std::string_view(shape.tag) != "Heli") {
        flight->changeTargetTime = 8.0f;
        flight->coverOffsetX = 12;
        flight->coverOffsetZ = 12;
    }
    fo::GameObject* flash = e.CreateObject("MuzzleFlash", craft);
    flash->transform().SetLocalPosition({0.0f, 0.0f, shape.size.z * 0.5f});
    flash->transform().SetLocalScale(glm::vec3(0.7f));
    auto* glow = flash->AddComponent<fo::MeshRenderer>(fo::PrimitiveType::Sphere,
                                                       fo::Color{1.0f, 0.75f, 0.3f, 0.85f});
    glow->unlit = true;
    flash->SetActive(false);
    flight->muzzleFlash = flash;
    auto* health = craft->AddComponent<AircraftHealth>();
    health->wreckTemplate = kWreckTemplate;
    fo::GameObject* look = e.CreateObject("Look", craft);
    look->transform().SetLocalScale(shape.size);
    look->AddComponent<fo::MeshRenderer>(fo::PrimitiveType::Cube, shape.color);
    craft->SetLayerRecursively(fo::Layer::kAircraft);
    return craft;
}

// Lets go of the fire controls and brings automatic fire back a second later.
void ReleaseFireControls(fo::Engine& engine) {
    auto* input = engine.FindObjectOfType<InputControl>();
    if (!input) {
        fo::Log::Error("aircraft down: no input control to release");
        return;
    }
    input->firePress = false;
    input->fireModePress = false;
    input->fireHold = false;
    input->ScheduleFireModeReset();
}

}  // namespace

void RegisterAircraftTemplates(fo::Engine& engine) {
    fo::TemplateRegistry& templates = engine.templates();
    if (!templates.Find("Helicopter")) {
        templates.Add("Helicopter", [](fo::Engine& e) {
            return BuildAircraft(
                e, {"Helicopter", "Heli", {3.0f, 2.5f, 9.0f}, fo::Color::Rgba8(62, 70, 50)});
        });
    }
    if (!templates.Find("Drone")) {
        templates.Add("Drone", [](fo::Engine& e) {
            return BuildAircraft(
                e, {"Drone", "Drone", {1.6f, 0.5f, 1.6f}, fo::Color::Rgba8(40, 40, 44)});
        });
    }
    if (!templates.Find(kAircraftRoundTemplate)) {
        templates.Add(kAircraftRoundTemplate, [](fo::Engine& e) {
            fo::GameObject* round = e.CreateObject(kAircraftRoundTemplate);
            round->AddComponent<AircraftRound>();
            // A tracer: a bright streak along its flight.
            fo::GameObject* streak = e.CreateObject("Look", round);
            streak->transform().SetLocalScale({0.06f, 0.06f, 1.6f});
            auto* light = streak->AddComponent<fo::MeshRenderer>(
                fo::PrimitiveType::Cube, fo::Color{1.0f, 0.85f, 0.45f, 0.9f});
            light->unlit = true;
            return round;
        });
    }
    if (!templates.Find(kWreckTemplate)) {
        templates.Add(kWreckTemplate, [](fo::Engine& e) {
            fo::GameObject* wreck = e.CreateObject(kWreckTemplate);
            auto* sound = wreck->AddComponent<fo::AudioSource>();
            if (auto* clips = e.services().Get<fo::ClipLibrary>()) {
                sound->SetClip(clips->Get("Explosion"));
            }
            sound->SetPlayOnAwake(true);
            e.Destroy(wreck, kWreckSeconds);
            return wreck;
        });
    }
}

void BindAircraftHits(fo::Engine& engine) {
    fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine);
    if (!events) {
        return;
    }
    events->aircraftHit.AddListener([](fo::GameObject& hit) {
        if (auto* health = hit.GetComponentInParent<AircraftHealth>()) {
            health->ApplyDamage(kAircraftHitDamage);
        }
    });
}

void BuildLevelAircraft(fo::Engine& engine, const LevelContent& level, fo::GameObject& root,
                        KillCounter& counter, const std::shared_ptr<LevelRun>& run) {
    if (!level.aircraft) {
        return;
    }
    const AircraftContent& content = *level.aircraft;
    fo::GameObject* cover = engine.CreateObject("HeliCover", &root);
    cover->SetTag("HeliCover");
    cover->transform().SetLocalPosition(content.cover);

    fo::GameObject* wave = engine.CreateObject("NextWave", &root);
    LevelContent waveContent;
    waveContent.soldiers = content.nextWave;
    for (fo::kit::Soldier* soldier : BuildLevelEnemies(engine, waveContent, *wave)) {
        BindSoldierDeath(*soldier, counter);
    }
    wave->SetActive(false);

    fo::GameObject* object = engine.CreateObject("AircraftSpawner", &root);
    auto* spawner = object->AddComponent<AircraftSpawner>();
    spawner->spawnDelay = content.spawnDelay;
    spawner->maxActive = content.count;
    int number = 0;
    for (const glm::vec3& position : content.spawnPoints) {
        fo::GameObject* point =
            engine.CreateObject("SpawnPoint_" + std::to_string(++number), object);
        point->transform().SetLocalPosition(position);
        spawner->spawnPoints.emplace_back(point);
    }
    spawner->templates = content.kinds;
    fo::Ref<fo::GameObject> waveRef(wave);
    fo::Ref<AircraftSpawner> spawnerRef(spawner);
    spawner->onSpawned = [run, waveRef, spawnerRef](fo::GameObject& aircraft) {
        auto* health = aircraft.GetComponent<AircraftHealth>();
        if (!health) {
            return;
        }
        health->SetLevelRun(run);
        fo::Engine* engine = &aircraft.engine();
        health->releaseFireControls = [engine] { ReleaseFireControls(*engine); };
        // The next wave comes in after the last aircraft this spawner releases.
        AircraftSpawner* live = spawnerRef.Get();
        if (live && live->spawned() == live->MostSpawns()) {
            health->nextSoldier = waveRef;
        }
    };
}
