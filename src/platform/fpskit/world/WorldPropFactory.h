#pragma once
// Builds the kit's explosive props, as the scenes and the "Barrel" / "Mine" templates place
// them:
//   Barrel  tag "Barrel", layer 0; BoxCollider 0.6 x 0.9 x 0.6 standing on its origin,
//           ExplosiveObject; a red drum look
//   Mine    layer 0; trigger SphereCollider (triggerRadius) at its origin, Mine; a flat
//           disc look

#include <string>

namespace fo {

class Engine;
class GameObject;

namespace kit {

struct BarrelSettings {
    float hitPoints = 20.0f;
    float radius = 7.0f;
    float damage = 150.0f;
    float force = 900.0f;
};

struct MineSettings {
    float triggerRadius = 0.8f;
    float radius = 5.0f;
    float damage = 200.0f;
    float force = 900.0f;
    float armDelay = 0.0f;
};

class WorldPropFactory {
public:
    static constexpr const char* kBarrelTemplate = "Barrel";
    static constexpr const char* kMineTemplate = "Mine";

    static GameObject* BuildBarrel(Engine& engine, const BarrelSettings& settings = {},
                                   GameObject* parent = nullptr,
                                   const std::string& name = "Barrel");
    static GameObject* BuildMine(Engine& engine, const MineSettings& settings = {},
                                 GameObject* parent = nullptr, const std::string& name = "Mine");
    // Registers both templates with the default settings.
    static void Register(Engine& engine);
};

}  // namespace kit
}  // namespace fo
