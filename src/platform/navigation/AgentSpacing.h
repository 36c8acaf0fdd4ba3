#pragma once
// Keeps walking agents from piling into one another. Soldiers pass through each other (their
// layer ignores itself), so a crowd that heads for one spot would end up standing in one
// place, every soldier inside the others: it looks wrong, and every sweep and ray near it then
// meets the whole crowd. Each walking agent reports where it stands once a frame and is
// pushed away from the agents that stood within its spacing the frame before. Reading last
// frame's places keeps the answer the same whatever order the agents move in.
//
// Runtime set-up: `spacing.Install(engine)`; agents find it through engine.services().

#include "platform/engine/EngineSystem.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace fo {

class AgentSpacing final : public EngineSystem {
public:
    void Install(Engine& engine);
    void Uninstall(Engine& engine);

    // Records where `agent` stands this frame, kept `spacing` metres (flat) from the others.
    void Report(const void* agent, const glm::vec3& position, float spacing);
    // The flat push, up to unit length, away from the agents reported last frame within
    // `spacing` of `position`; `agent`'s own place is left out.
    glm::vec3 Push(const void* agent, const glm::vec3& position, float spacing) const;

    // Last frame's places become the ones pushes read.
    void OnLateFrame(Engine& engine) override;
    void OnSceneUnloading(Engine& engine) override;

private:
    struct Place {
        std::int64_t cell = 0;
        const void* agent = nullptr;
        glm::vec3 position{0.0f};
        float spacing = 0.0f;
        std::uint32_t order = 0;  // reported order, for a stable sort and for parting a tie
    };
    static std::int64_t CellOf(int x, int z);
    static int CellCoordinate(float metres);

    std::vector<Place> reporting_;  // this frame's
    std::vector<Place> settled_;    // last frame's, sorted by cell
};

}  // namespace fo
