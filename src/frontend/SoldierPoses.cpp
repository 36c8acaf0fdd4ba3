/*
 * Works out a draw-time offset for the meshes of a living soldier and puts it in front of their
 * model matrix, leaving the scene's transforms untouched. The pose is a pure function of time, the
 * animator's Speed and the soldier's state, so nothing is remembered between frames. Meshes that
 * don't belong to a soldier get their matrix back unchanged.
 */
#include "frontend/SoldierPoses.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/ui/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace fo::frontend {
namespace {

constexpr float kRunSpeed = 3.5f;  // metres a second from which a soldier's gait is a run

}  // namespace

glm::mat4 PosedModel(const MeshRenderer& renderer, const glm::mat4& model, double time) {
    const GameObject& look = renderer.gameObject();
    const bool rifle = look.name() == "Rifle";
    if (!rifle && look.name() != "Look") {
        return model;
    }
    // The expected nesting is body, then part, then the drawn look; a missing level or a body
    // without a Soldier leaves the mesh alone.
    const GameObject* part = look.parent();
    const GameObject* body = part ? part->parent() : nullptr;
    const kit::Soldier* soldier = body ? body->GetComponent<kit::Soldier>() : nullptr;
    if (!soldier || soldier->state() == kit::SoldierState::Dead) {
        return model;
    }
    const Animator* animator = body->GetComponent<Animator>();
    // Without an animator or a Speed parameter the soldier counts as standing, but can still raise
    // the rifle.
    const float speed =
        animator && animator->HasParameter("Speed") ? animator->GetFloat("Speed") : 0.0f;
    const Transform& frame = body->transform();
    const bool attacking = soldier->state() == kit::SoldierState::Attack;
    glm::mat4 pose(1.0f);
    if (speed > 0.2f) {
        const bool running = speed >= kRunSpeed;
        const float phase = static_cast<float>(time) * (running ? 13.0f : 8.0f);
        // The absolute value gives two bobs for each full leg swing, one per step.
        const float bob = std::fabs(std::sin(phase)) * (running ? 0.07f : 0.04f);
        pose = glm::translate(pose, frame.Up() * bob);
        if (part->name() == "Legs") {
            // The stride swings the legs about the hips, forwards and back.
            const glm::vec3 hip = part->transform().Position() + frame.Up() * 0.4f;
            const float swing = std::sin(phase) * (running ? 0.55f : 0.35f);
            // Read right to left: move the hip to the origin, rotate, move it back. Without the
            // two shifts the legs would turn about the world's origin.
            pose = pose * glm::translate(glm::mat4(1.0f), hip) *
                   glm::rotate(glm::mat4(1.0f), swing, frame.Right()) *
                   glm::translate(glm::mat4(1.0f), -hip);
        }
    }
    if (rifle && attacking) {
        // Shouldered and aimed, with a small kick as rounds go.
        const float kick = std::fmod(static_cast<float>(time) * 6.0f, 1.0f) < 0.25f ? 0.05f : 0.0f;
        pose = glm::translate(pose, frame.Up() * 0.22f - frame.Forward() * kick);
    }
    // The pose goes on the left because its offsets and axes are in world space, to be applied
    // after the model matrix.
    return pose * model;
}

}  // namespace fo::frontend
