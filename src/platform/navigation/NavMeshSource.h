#pragma once
// The static geometry a navigation mesh is built from: oriented boxes in world space. The
// navigation module knows nothing of colliders; the runtime set-up gives the NavMesh a source
// that lists the scene's static level boxes (the physics world's static box colliders):
//
//   navMesh.SetSource([&physics] {
//       std::vector<fo::NavMeshBox> boxes;
//       for (fo::BoxCollider* box : physics.StaticBoxColliders())
//           boxes.push_back({box->WorldCentre(), box->WorldRotation(), box->WorldSize()});
//       return boxes;
//   });

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

namespace fo {

struct NavMeshBox {
    glm::vec3 position{0.0f};  // centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 size{1.0f};  // full extent along the box's own axes
};

using NavMeshSource = std::function<std::vector<NavMeshBox>()>;

// How agents fit the level: the mesh keeps `agentRadius` away from walls, leaves out spaces
// lower than `agentHeight`, steps up ledges of `agentMaxClimb` and walks slopes up to
// `agentMaxSlope` degrees. Cells are the voxel size the level is sampled at; the level is
// built in square tiles `tileCells` cells across.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    // Half the radius: fine enough that erosion keeps walls a radius off to a cell (the
    // corner error is set in units, not cells), coarse enough that a base builds well inside a
    // load.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int tileCells = 96;  // 24 units: enough tiles to share out, few enough borders to pay for
};

}  // namespace fo
