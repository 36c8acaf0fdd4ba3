#include "frontend/SoldierPoses.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierPose.h"
#include "platform/ui/MeshRenderer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string_view>

namespace fo::frontend {
namespace {

// Joints in the soldier's own frame (metres above its feet), matching SoldierLook's figure.
constexpr glm::vec3 kWaist{0.0f, 0.85f, 0.0f};
constexpr glm::vec3 kNeck{0.0f, 1.52f, 0.0f};
constexpr float kShoulderHeight = 1.42f;
constexpr float kShoulderSide = 0.32f;
constexpr float kHipHeight = 0.8f;
constexpr float kHipSide = 0.12f;
// The rifle's centre when shouldered, and its muzzle-up tilt when carried.
constexpr glm::vec3 kRifleShouldered{0.16f, 1.38f, 0.42f};
constexpr float kRifleCarryTilt = 0.35f;
constexpr float kRifleCarriedAhead = 0.3f;  // a standard rifle's centre ahead of the chest

enum class Joint { None, Torso, Head, ArmLeft, ArmRight, Rifle, LegLeft, LegRight };

Joint JointOf(std::string_view look, std::string_view part) {
    if (look == "ArmLeft")
        return Joint::ArmLeft;
    if (look == "ArmRight")
        return Joint::ArmRight;
    if (look == "Rifle")
        return Joint::Rifle;
    if (look == "LegLeft" || look == "BootLeft")
        return Joint::LegLeft;
    if (look == "LegRight" || look == "BootRight")
        return Joint::LegRight;
    if (look == "Helmet" || (look == "Look" && part == "Head"))
        return Joint::Head;
    if (look == "Vest" || (look == "Look" && part == "Torso"))
        return Joint::Torso;
    return Joint::None;
}

glm::mat4 About(const glm::vec3& pivot, const glm::mat4& rotation) {
    return glm::translate(glm::mat4(1.0f), pivot) * rotation *
           glm::translate(glm::mat4(1.0f), -pivot);
}

glm::mat4 Rotate(float angle, const glm::vec3& axis) {
    return glm::rotate(glm::mat4(1.0f), angle, axis);
}

constexpr glm::vec3 kX{1, 0, 0};
constexpr glm::vec3 kY{0, 1, 0};
constexpr glm::vec3 kZ{0, 0, 1};

// A hanging limb swung forward by `forward` and out by `out` (side -1 left, +1 right).
glm::mat4 Limb(const glm::vec3& pivot, float forward, float out, float side) {
    return About(pivot, Rotate(out * side, kZ) * Rotate(-forward, kX));
}

// The joint's movement in the soldier's frame.
glm::mat4 JointMatrix(Joint joint, const kit::SoldierPose& p, const glm::vec3& restCentre) {
    const glm::mat4 waist = About(kWaist, Rotate(p.torsoPitch, kX));
    const float aimed = std::clamp(p.armRaise / kit::kAimRaise, 0.0f, 1.0f);
    switch (joint) {
        case Joint::Torso:
            return waist;
        case Joint::Head:
            return waist * About(kNeck, Rotate(p.headPitch, kX));
        case Joint::ArmLeft: {
            const glm::vec3 shoulder{-kShoulderSide, kShoulderHeight, 0.0f};
            // The left hand reaches across to the rifle's fore-end as it comes up.
            return waist * About(shoulder, Rotate(0.45f * aimed, kY)) *
                   Limb(shoulder, p.armRaise - p.armSwing, p.armSpread, -1.0f);
        }
        case Joint::ArmRight: {
            const glm::vec3 shoulder{kShoulderSide, kShoulderHeight, 0.0f};
            return waist * About(shoulder, Rotate(-0.15f * aimed, kY)) *
                   Limb(shoulder, p.armRaise + p.armSwing, p.armSpread, 1.0f);
        }
        case Joint::Rifle: {
            // A longer weapon, held further ahead, is shouldered further ahead too.
            const glm::vec3 shouldered =
                kRifleShouldered + glm::vec3(0.0f, 0.0f, restCentre.z - kRifleCarriedAhead);
            const glm::vec3 lift = (shouldered - restCentre) * p.rifleAim;
            // Let go, it turns to lie along the body, beside it and down at its back.
            const glm::vec3 drop = glm::vec3(0.25f, 0.0f, -0.3f) * p.rifleDrop;
            const float tilt = -kRifleCarryTilt * (1.0f - p.rifleAim) * (1.0f - p.rifleDrop) -
                               glm::half_pi<float>() * p.rifleDrop;
            return waist *
                   glm::translate(glm::mat4(1.0f), lift + drop + glm::vec3(0, 0, -p.recoil)) *
                   About(restCentre, Rotate(tilt, kX));
        }
        case Joint::LegLeft:
            return Limb({-kHipSide, kHipHeight, 0.0f}, p.legSwing + p.kneeBend, p.legSpread, -1.0f);
        case Joint::LegRight:
            return Limb({kHipSide, kHipHeight, 0.0f}, -p.legSwing + p.kneeBend, p.legSpread, 1.0f);
        case Joint::None:
            break;
    }
    return glm::mat4(1.0f);
}

kit::SoldierPoseInput PoseInput(const kit::Soldier& soldier, const GameObject& body, double time) {
    kit::SoldierPoseInput in;
    in.state = soldier.state();
    in.secondsInState = static_cast<float>(time - soldier.StateSince());
    in.secondsSinceShot = static_cast<float>(time - soldier.LastShotAt());
    in.secondsSinceHit = static_cast<float>(time - soldier.LastHitAt());
    in.time = static_cast<float>(time);
    const Animator* animator = body.GetComponent<Animator>();
    in.speed = animator && animator->HasParameter("Speed") ? animator->GetFloat("Speed") : 0.0f;
    return in;
}

}  // namespace

glm::mat4 PosedModel(const MeshRenderer& renderer, const glm::mat4& model, double time,
                     const kit::SoldierPoseSet& poses) {
    const GameObject& look = renderer.gameObject();
    const GameObject* part = look.parent();
    const GameObject* body = part ? part->parent() : nullptr;
    if (!body) {
        return model;
    }
    const Joint joint = JointOf(look.name(), part->name());
    if (joint == Joint::None) {
        return model;
    }
    const kit::Soldier* soldier = body->GetComponent<kit::Soldier>();
    if (!soldier) {
        return model;
    }
    const kit::SoldierPose pose = PoseFor(PoseInput(*soldier, *body, time), poses);
    // Posed in the soldier's own frame, so the kit's fall of the whole body carries the pose.
    const glm::mat4 frame = body->transform().LocalToWorld();
    const glm::mat4 inFrame = glm::inverse(frame) * model;
    const glm::vec3 restCentre(inFrame[3]);
    const glm::mat4 bob = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, pose.bob, 0.0f));
    return frame * bob * JointMatrix(joint, pose, restCentre) * inFrame;
}

}  // namespace fo::frontend
