/*
 * Walks an object along a list of corners planned by NavMesh. SetDestination fills corners_ and
 * sets next_, the index of the corner being walked to; Update then spends the frame's step through
 * Advance, which raises next_ as corners are reached. The path is finished once next_ equals the
 * number of corners. With position updates off, planning and walking continue from position_
 * instead of the transform.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>

namespace fo {
namespace {

constexpr float kWarpSearch = 2.0f;
// Corners closer than this are reached: float sums along the path never land exactly.
constexpr float kReach = 1e-5f;
// A path starts at the agent's point on the mesh, which sits up to a voxel above its feet;
// an agent already standing there walks straight on to the next corner.
constexpr float kOnStart = 0.05f;

// Measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float Yaw(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// Brings an angle into -180 up to but not including 180. fmod keeps the sign of its input, hence
// the extra 360 for negatives: 350 becomes 170 and then -10, while -200 becomes -20, 340 and then
// 160.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0.0f ? d + 360.0f : d) - 180.0f;
}

}  // namespace

void NavMeshAgent::SetSpeed(float speed) {
    // The negated test refuses NaN as well as negative speeds; the old speed stays.
    if (!(speed >= 0.0f)) {
        Log::Errorf("agent speed {} on \"{}\" refused: it must be 0 or more", speed,
                    gameObject().Path());
        return;
    }
    speed_ = speed;
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    // A negative value would make the lower bound in TurnTowards larger than the upper one, which
    // std::clamp does not allow.
    angularSpeed_ = std::max(degreesPerSecond, 0.0f);
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = std::max(distance, 0.0f);
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    if (on == updatePosition_) {
        return;
    }
    position_ = transform().Position();  // both ways: the agent carries on from its object
    updatePosition_ = on;
}

NavMesh* NavMeshAgent::Mesh() const {
    return engine().services().Get<NavMesh>();
}

glm::vec3 NavMeshAgent::Where() const {
    return updatePosition_ ? transform().Position() : position_;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavMesh* mesh = Mesh();
    if (!mesh || !mesh->HasData()) {
        Log::Warningf("SetDestination on \"{}\" failed: there is no navigation mesh",
                      gameObject().Path());
        return false;
    }
    const glm::vec3 from = Where();
    // Planned beside the current path, which a failure keeps; the two buffers then swap, so
    // an agent sent on again and again stops allocating once both have grown.
    const NavMeshPathStatus status = mesh->CalculatePath(from, target, planned_);
    if (status == NavMeshPathStatus::Invalid || planned_.empty()) {
        Log::Warningf(
            "SetDestination on \"{}\" failed: no path from ({:.2f}, {:.2f}, {:.2f}) to ({:.2f}, "
            "{:.2f}, {:.2f})",
            gameObject().Path(), from.x, from.y, from.z, target.x, target.y, target.z);
        return false;
    }
    corners_.swap(planned_);
    const glm::vec2 offStart(corners_[0].x - from.x, corners_[0].z - from.z);
    // With the first corner 0.03 away the walk begins at corner 1; at 0.2 away it begins at corner
    // 0, to get onto the mesh first. A path of a single corner keeps index 0, or it would count as
    // finished at once.
    next_ = corners_.size() > 1 && glm::length(offStart) < kOnStart ? 1 : 0;
    position_ = from;
    destination_ = corners_.back();
    return true;
}

// Adds the straight line to the next corner and the legs after it: 1 to the next corner, then legs
// of 3 and 4, gives 8.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) {
        return 0.0f;
    }
    float total = glm::distance(Where(), corners_[next_]);
    for (std::size_t i = next_ + 1; i < corners_.size(); ++i) {
        total += glm::distance(corners_[i - 1], corners_[i]);
    }
    return total;
}

// destination_ keeps its last value, so hasPath is what tells whether it still applies.
void NavMeshAgent::ResetPath() {
    corners_.clear();
    next_ = 0;
    velocity_ = glm::vec3(0.0f);
}

std::vector<glm::vec3> NavMeshAgent::RemainingCorners() const {
    return {corners_.begin() + static_cast<std::ptrdiff_t>(std::min(next_, corners_.size())),
            corners_.end()};
}

// The path is dropped only after a mesh point is found, so a failed warp changes nothing. The
// transform is moved even when position updates are off.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavMesh* mesh = Mesh();
    auto hit = mesh ? mesh->SamplePosition(position, kWarpSearch) : std::nullopt;
    if (!hit) {
        Log::Warningf(
            "Warp of \"{}\" failed: ({:.2f}, {:.2f}, {:.2f}) is not near the "
            "navigation mesh",
            gameObject().Path(), position.x, position.y, position.z);
        return false;
    }
    ResetPath();
    position_ = hit->position;
    transform().SetPosition(hit->position);
    return true;
}

// One step may pass several corners. With 5 to spend, a corner 2 away is taken, and the 3 left
// cover three tenths of a following leg of 10. The tolerance can leave `distance` slightly below
// zero, which ends the loop. The division cannot meet a zero length, since `length` is larger than
// a positive `distance` there.
glm::vec3 NavMeshAgent::Advance(glm::vec3 position, float distance) {
    while (distance > 0.0f && next_ < corners_.size()) {
        const glm::vec3 toCorner = corners_[next_] - position;
        const float length = glm::length(toCorner);
        if (length <= distance + kReach) {
            position = corners_[next_++];
            distance -= length;
        } else {
            position += toCorner * (distance / length);
            distance = 0.0f;
        }
    }
    return position;
}

void NavMeshAgent::TurnTowards(const glm::vec3& direction, float dt) {
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    // A purely vertical step has no heading, so the old one is kept.
    if (glm::dot(flat, flat) < 1e-12f) {
        return;
    }
    const float current = Yaw(transform().Forward());
    // Wrapping picks the shorter way round: from 170 to -170 the difference of -340 becomes +20.
    // At 120 degrees per second and a dt of 0.05 the turn is held to 6, giving 176.
    const float turn = WrapDegrees(Yaw(flat) - current);
    const float limit = angularSpeed_ * dt;
    const float yaw = current + std::clamp(turn, -limit, limit);
    transform().SetRotation(Transform::QuatFromEuler({0.0f, yaw, 0.0f}));
}

void NavMeshAgent::Update() {
    // Cleared before the early returns, so an agent that does not move this frame reports no
    // speed.
    velocity_ = glm::vec3(0.0f);
    const float dt = static_cast<float>(engine().time().deltaTime);
    if (dt <= 0.0f || stopped_ || !hasPath()) {
        return;
    }
    // The step is cut so that it ends at the stopping distance: with 2 left and a stopping
    // distance of 1.5, at most 0.5 is walked, however fast the agent is.
    const float allowed = std::max(0.0f, remainingDistance() - stoppingDistance_);
    const float step = std::min(speed_ * dt, allowed);
    if (step <= 0.0f) {
        return;  // within stopping distance: wait here with the path kept
    }
    const glm::vec3 from = Where();
    const glm::vec3 to = Advance(from, step);
    // Taken from the real displacement, so it reads below speed_ when the step was cut short or
    // went round a corner.
    velocity_ = (to - from) / dt;
    position_ = to;
    if (updatePosition_) {
        transform().SetPosition(to);
    }
    if (updateRotation_) {
        TurnTowards(to - from, dt);
    }
}

void NavMeshAgent::OnDisable() {
    velocity_ = glm::vec3(0.0f);
}

}  // namespace fo
