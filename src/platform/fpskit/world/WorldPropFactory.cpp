/*
 * Assembles barrels and mines from a collider, a behaviour component and a look. Settings are
 * copied onto the component after it is added, and the templates reuse the same builders.
 */
#include "platform/fpskit/world/WorldPropFactory.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/world/ExplosiveObject.h"
#include "platform/fpskit/world/Mine.h"
#include "platform/fpskit/world/PropLook.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace fo::kit {

GameObject* WorldPropFactory::BuildBarrel(Engine& engine, const BarrelSettings& settings,
                                          GameObject* parent, const std::string& name) {
    GameObject* barrel = engine.CreateObject(name, parent);
    // ExplosiveObject reports the tag as its blast source, so a barrel given another name still
    // counts as "Barrel".
    barrel->SetTag("Barrel");
    auto* box = barrel->AddComponent<BoxCollider>();
    box->SetSize({0.6f, 0.9f, 0.6f});
    // Half the height of 0.9, which puts the bottom of the box at the origin.
    box->SetCentre({0.0f, 0.45f, 0.0f});
    auto* explosive = barrel->AddComponent<ExplosiveObject>();
    explosive->hitPoints = settings.hitPoints;
    explosive->radius = settings.radius;
    explosive->damage = settings.damage;
    explosive->force = settings.force;
    AddBarrelLook(*barrel);
    return barrel;
}

GameObject* WorldPropFactory::BuildMine(Engine& engine, const MineSettings& settings,
                                        GameObject* parent, const std::string& name) {
    GameObject* mine = engine.CreateObject(name, parent);
    auto* trigger = mine->AddComponent<SphereCollider>();
    trigger->SetRadius(settings.triggerRadius);
    // Mine reacts in OnTriggerEnter, so the sphere has to be a trigger and not a solid collider.
    trigger->SetTrigger(true);
    auto* component = mine->AddComponent<Mine>();
    component->radius = settings.radius;
    component->damage = settings.damage;
    component->force = settings.force;
    // Mine reads the delay whenever it checks whether it is armed, so setting it after
    // AddComponent still works.
    component->armDelay = settings.armDelay;
    AddMineLook(*mine);
    return mine;
}

void WorldPropFactory::Register(Engine& engine) {
    engine.templates().Add(kBarrelTemplate, [](Engine& e) { return BuildBarrel(e); });
    engine.templates().Add(kMineTemplate, [](Engine& e) { return BuildMine(e); });
}

}  // namespace fo::kit
