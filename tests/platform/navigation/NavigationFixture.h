#pragma once
// An engine with physics and a navigation mesh built from the physics world's static boxes,
// wired the way the runtime wires them.

#include "platform/engine/EngineFixture.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <functional>
#include <string>

namespace fo::test {

inline NavMeshSource StaticBoxesOf(PhysicsWorld& physics) {
    return [&physics] {
        std::vector<NavMeshBox> boxes;
        for (BoxCollider* box : physics.StaticBoxColliders()) {
            boxes.push_back({box->WorldCentre(), box->WorldRotation(), box->WorldSize()});
        }
        return boxes;
    };
}

class NavigationTest : public EngineTest {
protected:
    PhysicsWorld physics;
    NavMesh navMesh;

    void SetUp() override {
        physics.Install(engine);
        navMesh.SetSource(StaticBoxesOf(physics));
        navMesh.Install(engine);
    }
    void TearDown() override {
        navMesh.Uninstall(engine);
        physics.Uninstall(engine);
    }

    static GameObject* Box(Engine& e, const std::string& name, const glm::vec3& position,
                           const glm::vec3& size) {
        GameObject* o = e.CreateObject(name);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }

    // A 20 x 20 yard (top at y = 0) split by a wall along Z from z = -5 to 5, 1 thick.
    static void BuildYard(Engine& e) {
        Box(e, "Ground", {0, -0.5f, 0}, {20, 1, 20});
        Box(e, "Wall", {0, 1, 0}, {1, 2, 10});
    }

    void LoadYard(const std::function<void(Engine&)>& extra = {}) {
        engine.scenes().Add(0, "Yard", [extra](Engine& e) {
            BuildYard(e);
            if (extra) {
                extra(e);
            }
        });
        engine.LoadScene("Yard");
    }

    static bool InsideWall(const glm::vec3& p) {
        return std::abs(p.x) < 0.5f && std::abs(p.z) < 5.0f;
    }
    // Distance across the ground from p to the wall's footprint.
    static float DistanceToWall(const glm::vec3& p) {
        const glm::vec2 outside =
            glm::max(glm::abs(glm::vec2(p.x, p.z)) - glm::vec2(0.5f, 5.0f), glm::vec2(0.0f));
        return glm::length(outside);
    }
};

}  // namespace fo::test
