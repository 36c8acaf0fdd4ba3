#pragma once
// An engine on the deterministic clock with a physics world installed, and shape builders.

#include "platform/engine/EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace fo::test {

// Records the contacts its object receives as "enter:Other", "exit:Other", "hit:Other".
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { events.push_back("enter:" + Name(other)); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit:" + Name(other)); }
    void OnCollisionEnter(const Collision& collision) override {
        events.push_back("hit:" + Name(*collision.collider));
        collisions.push_back(collision);
    }

private:
    static std::string Name(const Collider& c) { return c.gameObject().name(); }
};

class PhysicsTest : public EngineTest {
protected:
    PhysicsWorld physics;  // declared after the engine, so it goes first: uninstalled then

    void SetUp() override { physics.Install(engine); }
    void TearDown() override { physics.Uninstall(engine); }

    GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    int layer = Layer::kDefault, bool trigger = false) {
        GameObject* o = engine.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return o;
    }

    GameObject* Sphere(const std::string& name, const glm::vec3& position, float radius,
                       int layer = Layer::kDefault, bool trigger = false) {
        GameObject* o = engine.CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(trigger);
        return o;
    }

    // A 40 x 1 x 40 floor whose top is at y = 0.
    GameObject* Ground(int layer = Layer::kGround) {
        return Box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, layer);
    }

    // Steps until `seconds` of fixed steps ran (60 fps frames).
    void Simulate(double seconds) { Seconds(seconds); }
};

}  // namespace fo::test
