/*
 * Supplies a level's enemy aircraft in three steps that run at different times. Template
 * registration stores builders for the two craft, their round and their wreck; the hit binding
 * turns the kit's hit events into damage; the level build places the cover point, a hidden wave of
 * soldiers and a spawner that refers to its craft by template name. The spawner's callback ties
 * them together: it gives a fresh aircraft the level's fire values, the shared run and, for the
 * last one released, the wave to bring in. The templates must be registered before the spawner
 * first asks for one.
 */
#include "scenes/gameplay/EnemyAircraft.h"

#include "controls/InputControl.h"
#include "enemies/AircraftHealth.h"
#include "enemies/AircraftRound.h"
#include "enemies/AircraftSpawner.h"
#include "enemies/AttackAircraft.h"
#include "missions/GameContent.h"
#include "missions/LevelSoldiers.h"
#include "missions/RotorSpinner.h"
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

#include <cmath>
#include <string_view>

namespace {

constexpr const char* kWreckTemplate = "AircraftWreck";
constexpr double kWreckSeconds = 3.0;

// What differs between the two craft. The tag does more than label the object: BuildAircraft
// compares it with "Heli" to choose the flight settings and the look, so any other tag gets the
// drone's.
struct AircraftShape {
    const char* name;
    const char* tag;
    glm::vec3 size;
    fo::Color color;
};

// Adds one child with a renderer, placed in the owner's local space. It gives the shape no
// collider, so the look can reach outside the craft's box without changing what that box covers.
void Part(fo::GameObject& owner, fo::PrimitiveType shape, fo::Color color, glm::vec3 position,
          glm::vec3 scale, glm::vec3 euler = glm::vec3(0.0f)) {
    fo::GameObject* look = owner.engine().CreateObject("Look", &owner);
    look->transform().SetLocalPosition(position);
    look->transform().SetLocalEulerAngles(euler);
    look->transform().SetLocalScale(scale);
    look->AddComponent<fo::MeshRenderer>(shape, color);
}

fo::Color Shade(fo::Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, c.a};
}

// A turning rotor of two crossed blades.
fo::GameObject* Rotor(fo::GameObject& craft, glm::vec3 at, float span, float speed) {
    fo::GameObject* rotor = craft.engine().CreateObject("Rotor", &craft);
    rotor->transform().SetLocalPosition(at);
    rotor->AddComponent<RotorSpinner>()->speed = speed;
    const fo::Color blade = fo::Color::Rgba8(30, 30, 32);
    // The two blades are the same box with X and Z swapped, which makes the cross. Their width is
    // 4% of the span, so the 10 m main rotor gets blades 0.4 m wide.
    Part(*rotor, fo::PrimitiveType::Cube, blade, {0, 0, 0}, {span * 0.04f, 0.05f, span});
    Part(*rotor, fo::PrimitiveType::Cube, blade, {0, 0, 0}, {span, 0.05f, span * 0.04f});
    return rotor;
}

// An attack helicopter, nose along +Z, within its 3 x 2.5 x 9 m collider: a fuselage with a
// tinted canopy, a tail boom and fin, stub wings with rocket pods, skids and a main rotor.
void AddHelicopterLook(fo::GameObject& craft, fo::Color body) {
    using fo::PrimitiveType;
    const fo::Color dark = Shade(body, 0.6f);
    // Turned 90 degrees about X, a shape's own Y axis lies along the craft's Z, so the middle
    // scale value sets its length from nose to tail. The boom and the pods below use the same
    // turn.
    Part(craft, PrimitiveType::Capsule, body, {0, 0, 1.2f}, {2.4f, 2.0f, 2.2f}, {90, 0, 0});
    Part(craft, PrimitiveType::Sphere, fo::Color::Rgba8(40, 52, 66), {0, 0.35f, 2.9f},
         {1.6f, 1.2f, 1.9f});
    Part(craft, PrimitiveType::Cylinder, body, {0, 0.45f, -2.5f}, {0.55f, 2.2f, 0.55f}, {90, 0, 0});
    Part(craft, PrimitiveType::Cube, dark, {0, 1.0f, -4.4f}, {0.15f, 1.4f, 0.8f}, {-15, 0, 0});
    Part(craft, PrimitiveType::Cube, dark, {0, -0.25f, 1.0f}, {3.2f, 0.12f, 0.7f});
    for (float side : {-1.0f, 1.0f}) {
        Part(craft, PrimitiveType::Cylinder, dark, {side * 1.45f, -0.45f, 1.1f},
             {0.32f, 0.5f, 0.32f}, {90, 0, 0});
        Part(craft, PrimitiveType::Cube, dark, {side * 0.9f, -1.15f, 1.0f}, {0.1f, 0.1f, 3.6f});
        Part(craft, PrimitiveType::Cube, dark, {side * 0.9f, -0.85f, 1.0f}, {0.08f, 0.6f, 0.08f});
    }
    Part(craft, PrimitiveType::Cylinder, dark, {0, 1.25f, 1.0f}, {0.3f, 0.25f, 0.3f});
    Rotor(craft, {0, 1.5f, 1.0f}, 10.0f, 900.0f);
    fo::GameObject* tail = Rotor(craft, {0.2f, 1.0f, -4.4f}, 1.8f, 1400.0f);
    // The blades are laid out flat in X and Z; a 90-degree roll about Z stands them upright beside
    // the fin, whose side is at 0.075 m while the rotor sits at 0.2 m.
    tail->transform().SetLocalEulerAngles({0, 0, 90});
}

// A quadcopter drone within its 1.6 x 0.5 x 1.6 m collider: a body with a camera eye and four
// arms, each ending in a turning rotor.
void AddDroneLook(fo::GameObject& craft, fo::Color body) {
    using fo::PrimitiveType;
    Part(craft, PrimitiveType::Cube, body, {0, 0, 0}, {0.55f, 0.22f, 0.7f});
    Part(craft, PrimitiveType::Sphere, fo::Color::Rgba8(20, 24, 30), {0, -0.08f, 0.32f},
         glm::vec3(0.2f));
    for (float angle : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Unit vector in the level plane at this angle from +Z: 45 degrees gives about (0.71, 0,
        // 0.71). The arm is 0.8 m long and centred 0.4 m out, so it runs from the body's centre to
        // 0.8 m, and the rotor stands at 0.72 m, near its end.
        const glm::vec3 out(std::sin(glm::radians(angle)), 0.0f, std::cos(glm::radians(angle)));
        Part(craft, PrimitiveType::Cube, Shade(body, 0.7f), out * 0.4f, {0.08f, 0.06f, 0.8f},
             {0, angle, 0});
        Part(craft, PrimitiveType::Cylinder, Shade(body, 0.7f),
             out * 0.72f + glm::vec3(0, 0.06f, 0), {0.12f, 0.06f, 0.12f});
        Rotor(craft, out * 0.72f + glm::vec3(0, 0.14f, 0), 0.6f, 1800.0f);
    }
}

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
    // Half the collider's length puts the flash at the nose: 4.5 m ahead for the helicopter, 0.8 m
    // for the drone.
    flash->transform().SetLocalPosition({0.0f, 0.0f, shape.size.z * 0.5f});
    flash->transform().SetLocalScale(glm::vec3(1.4f));
    auto* glow = flash->AddComponent<fo::MeshRenderer>(fo::PrimitiveType::Sphere,
                                                       fo::Color{1.0f, 0.75f, 0.3f, 0.85f});
    glow->unlit = true;
    flash->SetActive(false);
    flight->muzzleFlash = flash;
    auto* health = craft->AddComponent<AircraftHealth>();
    health->wreckTemplate = kWreckTemplate;
    if (std::string_view(shape.tag) == "Heli") {
        AddHelicopterLook(*craft, shape.color);
    } else {
        AddDroneLook(*craft, shape.color);
    }
    // Has to come after the look, rotors and flash are attached: a child added later would not be
    // moved to the aircraft layer with the rest.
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

// A name is added only when the registry lacks it, so a repeated call changes nothing and a
// template registered earlier under the same name is kept.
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

// Adds a listener on every call, so it should run once per KitEvents: bound twice, one hit would
// take the damage twice. With no KitEvents in the engine nothing is bound.
void BindAircraftHits(fo::Engine& engine) {
    fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine);
    if (!events) {
        return;
    }
    events->aircraftHit.AddListener([](fo::GameObject& hit) {
        // The object hit may be a child of the craft, so the health is looked for upwards; a hit
        // on something without it is ignored.
        if (auto* health = hit.GetComponentInParent<AircraftHealth>()) {
            health->ApplyDamage(kAircraftHitDamage);
        }
    });
}

void BuildLevelAircraft(fo::Engine& engine, const LevelContent& level, const AircraftFire& fire,
                        fo::GameObject& root, KillCounter& counter,
                        const std::shared_ptr<LevelRun>& run) {
    if (!level.aircraft) {
        return;
    }
    const AircraftContent& content = *level.aircraft;
    fo::GameObject* cover = engine.CreateObject("HeliCover", &root);
    cover->SetTag("HeliCover");
    cover->transform().SetLocalPosition(content.cover);

    fo::GameObject* wave = engine.CreateObject("NextWave", &root);
    // A content filled with nothing but the soldiers lets the ordinary enemy builder make the wave
    // too. The soldiers are built and their deaths bound to the counter first, then the whole wave
    // is switched off through its parent.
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
    // Runs after this function has returned, so it holds what it needs itself: a copy of the fire
    // values, a share of the run, and Refs to the wave and the spawner, which may be gone by then.
    spawner->onSpawned = [run, waveRef, spawnerRef, fire](fo::GameObject& aircraft) {
        if (auto* flight = aircraft.GetComponent<AttackAircraft>()) {
            flight->fireRange = fire.range;
            flight->spread = fire.spread;
            flight->roundDamage = fire.damage;
        }
        auto* health = aircraft.GetComponent<AircraftHealth>();
        if (!health) {
            return;
        }
        health->SetLevelRun(run);
        fo::Engine* engine = &aircraft.engine();
        health->releaseFireControls = [engine] { ReleaseFireControls(*engine); };
        // The next wave comes in after the last aircraft this spawner releases.
        AircraftSpawner* live = spawnerRef.Get();
        // Relies on spawned() already counting the aircraft just released: with MostSpawns() at 3,
        // the third release matches and the first two leave nextSoldier untouched.
        if (live && live->spawned() == live->MostSpawns()) {
            health->nextSoldier = waveRef;
        }
    };
}
