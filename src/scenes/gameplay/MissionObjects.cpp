/*
 * Turns each level's task list into game objects under that level's content root, then hands the
 * kill counter one object per level to switch on. The shared parts come first: the bomb and
 * explosion templates, the remote control's listener, the aircraft templates and hits, and the
 * radar. Each task then goes through Builder by its type string, gets its position and radar
 * marker, and may become the level's revealed object. The components that follow the mission share
 * one LevelRun. Level roots, the player and the kit's events have to exist before this runs, since
 * they are looked up while building.
 */
#include "scenes/gameplay/MissionObjects.h"

#include "scenes/gameplay/EnemyAircraft.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "missions/DestructibleTarget.h"
#include "missions/EscapeHelicopter.h"
#include "missions/Explosion.h"
#include "missions/GameContent.h"
#include "missions/Hostage.h"
#include "missions/KillCounter.h"
#include "missions/LandingFlight.h"
#include "missions/LevelRun.h"
#include "missions/MissionWeaponPickup.h"
#include "missions/RemoteBomb.h"
#include "missions/RemoteControlLook.h"
#include "missions/RotorSpinner.h"
#include "missions/SecretDocuments.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/pickups/WeaponPickup.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/MeshExploder.h"
#include "platform/packages/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/MeshRenderer.h"

namespace {

// Shared by the mission weapon, the documents and the hostage.
constexpr float kPickupTriggerRadius = 1.5f;
constexpr int kMissionWeaponAmmo = 30;

// Lives for one BuildMissionObjects call. The engine is held by reference, while `run` is shared
// with the components that receive it, so they keep the level's state alive after the builder is
// gone.
struct Builder {
    fo::Engine& engine;
    std::shared_ptr<LevelRun> run;
    const fo::ClipLibrary* clips = nullptr;

    // Without a clip library this yields null, so objects are still built, with no clip set.
    fo::AudioClipPtr Clip(const char* name) const { return clips ? clips->Get(name) : nullptr; }

    // The shape sits on a child, so its scale does not stretch the parent's colliders or its other
    // children. `height` lifts the shape's centre, because the parent's origin is at ground level.
    void Look(fo::GameObject& object, fo::PrimitiveType shape, fo::Color color, glm::vec3 size,
              float height = 0.0f) const {
        fo::GameObject* look = engine.CreateObject("Look", &object);
        look->transform().SetLocalPosition({0.0f, height, 0.0f});
        look->transform().SetLocalScale(size);
        look->AddComponent<fo::MeshRenderer>(shape, color);
    }

    // The radar mark; `shown` false leaves it for the kill counter to switch on.
    fo::GameObject* Marker(fo::GameObject& object, bool shown) const {
        fo::GameObject* mark = engine.CreateObject("RadarMarker", &object);
        mark->AddComponent<fo::packages::MinimapMarker>();
        mark->SetActive(shown);
        return mark;
    }

    // Play-on-awake is off so that the source stays silent until a component plays it.
    fo::AudioSource* Sound(fo::GameObject& object) const {
        auto* source = object.AddComponent<fo::AudioSource>();
        source->SetPlayOnAwake(false);
        return source;
    }

    void Trigger(fo::GameObject& object, float radius) const {
        auto* trigger = object.AddComponent<fo::SphereCollider>();
        trigger->SetRadius(radius);
        trigger->SetTrigger(true);
    }

    // task.weapon serves twice: as the object's name and as the key from which KitWeaponNumber
    // gets the kit's number. A name in the content therefore has to be one the kit lookup knows.
    fo::GameObject* Weapon(fo::GameObject& root, const TaskObjectContent& task) const {
        fo::GameObject* item = engine.CreateObject(task.weapon, &root);
        Trigger(*item, kPickupTriggerRadius);
        Sound(*item);
        auto* pickup = item->AddComponent<fo::kit::WeaponPickup>();
        pickup->weaponNumber = KitWeaponNumber(task.weapon);
        pickup->ammo = kMissionWeaponAmmo;
        // Sits beside the kit's own pickup on the same object and ties it to the level's run.
        auto* guard = item->AddComponent<MissionWeaponPickup>(run);
        guard->buzzerClip = Clip("Alarm");
        guard->rockets = task.rockets;
        Look(*item, fo::PrimitiveType::Cube, fo::Color::Rgba8(60, 60, 64), {1.0f, 0.3f, 0.3f},
             0.5f);
        return item;
    }

    fo::GameObject* Documents(fo::GameObject& root) const {
        fo::GameObject* item = engine.CreateObject("SecretDocuments", &root);
        Trigger(*item, kPickupTriggerRadius);
        Sound(*item);
        auto* documents = item->AddComponent<SecretDocuments>(run);
        documents->buzzerClip = Clip("Alarm");
        documents->pickSound = Clip("Pickup");
        Look(*item, fo::PrimitiveType::Cube, fo::Color::Rgba8(200, 180, 120), {0.5f, 0.1f, 0.4f},
             0.8f);
        return item;
    }

    fo::GameObject* Hostage(fo::GameObject& root) const {
        fo::GameObject* man = engine.CreateObject("Hostage", &root);
        Trigger(*man, kPickupTriggerRadius);
        Sound(*man);
        man->AddComponent<fo::NavMeshAgent>();
        fo::GameObject* arrow = engine.CreateObject("PointingArrow", man);
        arrow->transform().SetLocalPosition({0.0f, 2.6f, 0.0f});
        // The leading :: is needed: inside Builder the plain name Hostage means this method, not
        // the component type.
        auto* hostage = man->AddComponent<::Hostage>(run);
        hostage->buzzerClip = Clip("Alarm");
        hostage->followClip = Clip("Acknowledge");
        hostage->pointingArrow = arrow;
        Look(*man, fo::PrimitiveType::Capsule, fo::Color::Rgba8(200, 160, 90), {0.6f, 0.9f, 0.6f},
             0.9f);
        return man;
    }

    // Truck and tank share this recipe and differ in name, size and rocketsBlowApart. The collider
    // and the visible cube take the same size, so what is seen is what can be hit.
    fo::GameObject* Target(fo::GameObject& root, const char* name, glm::vec3 size,
                           bool rocketsBlowApart) const {
        fo::GameObject* target = engine.CreateObject(name, &root);
        target->SetTag("Exploder");
        auto* box = target->AddComponent<fo::BoxCollider>();
        box->SetSize(size);
        // Raised by half the height so the box stands on the object's origin: a truck 2.8 high
        // gets its centre at 1.4 and spans 0 to 2.8.
        box->SetCentre({0.0f, size.y * 0.5f, 0.0f});
        auto* destructible = target->AddComponent<DestructibleTarget>(run);
        destructible->brokenSound = Clip("Break");
        destructible->rocketsBlowApart = rocketsBlowApart;
        target->AddComponent<fo::packages::MeshExploder>();
        Look(*target, fo::PrimitiveType::Cube, fo::Color::Rgba8(78, 88, 52), size, size.y * 0.5f);
        return target;
    }

    // Places two objects: the landing point at task.position and the helicopter at
    // task.approachFrom. The landing point is a child of the level root, not of the helicopter, so
    // it stays put while the helicopter flies towards it.
    fo::GameObject* Helicopter(fo::GameObject& root, const TaskObjectContent& task) const {
        fo::GameObject* landing = engine.CreateObject("LandingPoint", &root);
        landing->transform().SetLocalPosition(task.position);
        fo::GameObject* heli = engine.CreateObject("EscapeHelicopter", &root);
        auto* box = heli->AddComponent<fo::BoxCollider>();
        box->SetSize({4.0f, 3.0f, 8.0f});
        box->SetCentre({0.0f, 1.5f, 0.0f});
        box->SetTrigger(true);
        fo::AudioSource* rotorSound = Sound(*heli);
        rotorSound->SetClip(Clip("HelicopterRotor"));
        rotorSound->SetLoop(true);
        auto* escape = heli->AddComponent<EscapeHelicopter>(run);
        // The first letter of the name decides the rest: 'L' puts the rotor over the middle and
        // into largePropeller, 'S' puts it 4 units back and into smallPropeller. Renaming a rotor
        // must keep that letter or change both tests.
        for (auto [name, height] : {std::pair{"LargePropeller", 3.1f}, {"SmallPropeller", 2.0f}}) {
            fo::GameObject* rotor = engine.CreateObject(name, heli);
            rotor->transform().SetLocalPosition({0.0f, height, name[0] == 'S' ? -4.0f : 0.0f});
            // The rotors start still; their spinners have to be enabled later.
            rotor->AddComponent<RotorSpinner>()->SetEnabled(false);
            (name[0] == 'L' ? escape->largePropeller : escape->smallPropeller) = rotor;
        }
        fo::GameObject* arrow = engine.CreateObject("PointArrow", heli);
        arrow->transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
        escape->pointArrow = arrow;
        auto* flight = heli->AddComponent<LandingFlight>();
        flight->landingPoint = landing;
        Look(*heli, fo::PrimitiveType::Capsule, fo::Color::Rgba8(70, 80, 60), {2.5f, 1.5f, 4.0f},
             1.5f);
        heli->transform().SetLocalPosition(task.approachFrom);
        return heli;
    }

    // Maps the content's type string to a build method, matching case exactly. An unknown type is
    // logged and gives null, which the caller must check. Apart from the helicopter, objects come
    // back without a position, which the caller sets.
    fo::GameObject* Build(fo::GameObject& root, const TaskObjectContent& task) const {
        if (task.type == "Weapon")
            return Weapon(root, task);
        if (task.type == "Documents")
            return Documents(root);
        if (task.type == "Hostage")
            return Hostage(root);
        if (task.type == "EscapeHelicopter")
            return Helicopter(root, task);
        if (task.type == "Truck")
            return Target(root, "ArmyTruck", {2.6f, 2.8f, 6.5f}, true);
        if (task.type == "Tank")
            return Target(root, "ArmyTank", {3.4f, 2.4f, 6.5f}, false);
        fo::Log::Errorf("mission objects: no task object of type \"{}\"; skipped", task.type);
        return nullptr;
    }
};

// The stored difficulty as an index of the per-difficulty tables; easy when it is none.
std::size_t PlayedDifficulty(fo::Engine& engine) {
    const int stored = GameStore(engine, "mission objects").GetInt(SavedKeys::kDifficulty);
    // The result indexes the aircraft fire table with no further check, so it has to stay within 0
    // to 2. A stored 3 or -1 is logged and becomes 0.
    if (stored < 0 || stored > 2) {
        fo::Log::Errorf(
            "mission objects: stored difficulty {} is not 0, 1 or 2; aircraft fire "
            "as on easy",
            stored);
        return 0;
    }
    return static_cast<std::size_t>(stored);
}

void RegisterBombTemplates(fo::Engine& engine, const fo::ClipLibrary* clips) {
    // The lookup keeps a second call from adding a template under a name already registered.
    if (!engine.templates().Find(kRemoteBombTemplate)) {
        engine.templates().Add(kRemoteBombTemplate, [](fo::Engine& e) {
            fo::GameObject* bomb = e.CreateObject(kRemoteBombTemplate);
            bomb->AddComponent<fo::SphereCollider>();
            bomb->AddComponent<RemoteBomb>();
            fo::GameObject* look = e.CreateObject("Look", bomb);
            look->transform().SetLocalScale({0.4f, 0.2f, 0.3f});
            look->AddComponent<fo::MeshRenderer>(fo::PrimitiveType::Cube,
                                                 fo::Color::Rgba8(40, 40, 40));
            return bomb;
        });
    }
    if (!engine.templates().Find(kExplosionTemplate)) {
        // The clip library is captured as a raw pointer, so it has to outlive every use of this
        // template.
        engine.templates().Add(kExplosionTemplate, [clips](fo::Engine& e) {
            fo::GameObject* blast = e.CreateObject(kExplosionTemplate);
            blast->AddComponent<fo::AudioSource>()->SetPlayOnAwake(false);
            auto* explosion = blast->AddComponent<Explosion>();
            if (clips) {
                explosion->explodeSounds = {clips->Get("ExplosionSmall"), clips->Get("Explosion")};
            }
            return blast;
        });
    }
}

void BindRemoteControlLook(fo::Engine& engine, const fo::ClipLibrary* clips) {
    fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine);
    if (!events) {
        // Without the kit's events nothing could trigger the look, so no object is created for it.
        return;
    }
    fo::GameObject* object = engine.CreateObject("RemoteControl");
    auto* look = object->AddComponent<RemoteControlLook>();
    look->fireAudioSource = object->AddComponent<fo::AudioSource>();
    look->placeSound = clips ? clips->Get("BombPlace") : nullptr;
    events->remoteBombPlanted.AddListener(
        [ref = fo::Ref<RemoteControlLook>(look)](fo::GameObject&) {
            if (RemoteControlLook* live = ref.Get()) {
                live->PlaceBomb();
            }
        });
}

}  // namespace

void BuildMissionObjects(fo::Engine& engine, const GameContent& content,
                         const std::vector<fo::Ref<fo::GameObject>>& levelRoots,
                         KillCounter& counter, const std::shared_ptr<LevelRun>& run) {
    const auto* clips = engine.services().Get<fo::ClipLibrary>();
    RegisterBombTemplates(engine, clips);
    BindRemoteControlLook(engine, clips);
    RegisterAircraftTemplates(engine);
    BindAircraftHits(engine);
    // The radar: the mission objects' markers around the player.
    auto* radar = engine.CreateObject("Minimap")->AddComponent<fo::packages::Minimap>();
    // Looked up once, so the player has to carry its tag by now.
    radar->centre = engine.FindWithTag("Player");
    Builder builder{engine, run, clips};
    const AircraftFire& fire = content.aircraftFire[PlayedDifficulty(engine)];
    for (const LevelContent& level : content.levels) {
        // Level numbers start at 1 and roots at 0, so level 3 uses levelRoots[2]. A levelNo of 0
        // wraps to a huge index, fails the size test below and is skipped like a level without a
        // root.
        const auto index = static_cast<std::size_t>(level.levelNo - 1);
        fo::GameObject* root = index < levelRoots.size() ? levelRoots[index].Get() : nullptr;
        if (!root) {
            continue;
        }
        // Comes before the empty-task test so that levels without task objects still get their
        // aircraft.
        BuildLevelAircraft(engine, level, fire, *root, counter, run);
        if (level.Tasks.empty()) {
            continue;
        }
        // Ends as the object the kill counter will switch on. With one task whose object is there
        // from the start, it is that object's hidden marker. With two tasks, the second appearing
        // on its task, the first marker shows at once and this is the second object. Null means
        // the level has nothing to reveal.
        fo::GameObject* revealed = nullptr;
        for (const TaskObjectContent& task : level.Tasks) {
            fo::GameObject* object = builder.Build(*root, task);
            if (!object) {
                continue;
            }
            // The helicopter already stands at its approach point; task.position is where it
            // lands.
            if (task.type != "EscapeHelicopter") {
                object->transform().SetLocalPosition(task.position);
            }
            // Two-task levels show their first object on the radar from the start.
            const bool markerShown = task.appearsOnTask || level.TaskTotal > 1;
            fo::GameObject* marker = builder.Marker(*object, markerShown);
            // The marker is a child of the object, so it was left on above: it stays unseen while
            // the object is inactive and appears together with it. An object that appears on its
            // task also replaces a marker chosen earlier.
            if (task.appearsOnTask) {
                object->SetActive(false);
                revealed = object;
            } else if (!revealed && level.TaskTotal == 1) {
                revealed = marker;
            }
        }
        // The counter's list must already be sized; a level beyond its end is left out.
        if (index < counter.taskObjects.size()) {
            counter.taskObjects[index] = revealed;
        }
    }
}
