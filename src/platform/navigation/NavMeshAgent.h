#pragma once
// Walks its object over the navigation mesh. SetDestination plans the path at once (so
// pathPending is never true afterwards); every frame the agent then moves along the path's
// corners at `speed` in scaled time (never while the time scale is 0), turns its heading
// towards where it goes at `angularSpeed`, and stops `stoppingDistance` short of the end.
// The object's position is its feet, on the mesh.

#include "platform/engine/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace fo {

class NavMesh;

class NavMeshAgent : public Component {
public:
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // Off, the agent plans and reports velocity but leaves the transform to its owner.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    // Plans a path to the mesh point nearest `target`. False (logged) with no mesh or no way
    // there; a target that cannot be reached gets a path to the nearest reachable point.
    bool SetDestination(const glm::vec3& target);
    // Where the current path ends (the target as snapped to the mesh).
    const glm::vec3& destination() const { return destination_; }
    // Along the path from where the agent is; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const { return next_ < corners_.size(); }
    bool pathPending() const { return false; }  // paths are planned inside SetDestination
    bool isStopped() const { return stopped_; }
    // A stopped agent keeps its path and resumes it when released.
    void SetStopped(bool stopped) { stopped_ = stopped; }
    void ResetPath();
    // Corners still ahead, the next one first.
    std::vector<glm::vec3> RemainingCorners() const;
    // What the agent moved by over the last frame, per second.
    glm::vec3 velocity() const { return velocity_; }
    // Places the agent at the mesh point nearest `position` (within 2 units) and drops its
    // path; false (logged) when there is none.
    bool Warp(const glm::vec3& position);

protected:
    void Update() override;
    void OnDisable() override;

private:
    NavMesh* Mesh() const;
    glm::vec3 Where() const;
    glm::vec3 Advance(glm::vec3 position, float distance);
    void TurnTowards(const glm::vec3& direction, float dt);

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;
    std::vector<glm::vec3> corners_;
    std::vector<glm::vec3> planned_;  // the next path, while it is planned
    std::size_t next_ = 0;
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 position_{0.0f};  // where the agent is on its path (its transform unless detached)
};

}  // namespace fo
