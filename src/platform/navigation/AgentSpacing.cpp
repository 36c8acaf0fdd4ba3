#include "platform/navigation/AgentSpacing.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace fo {
namespace {

// Cells at least as wide as any agent's spacing, so a push reads the 3 x 3 cells around it.
constexpr float kCellMetres = 1.0f;
// Report and Push both cut spacing to this, since a neighbour farther than one cell could lie
// outside the cells searched.
constexpr float kMostSpacing = kCellMetres;

}  // namespace

void AgentSpacing::Install(Engine& engine) {
    engine.services().Provide<AgentSpacing>(this);
    engine.AddSystem(this);
}

void AgentSpacing::Uninstall(Engine& engine) {
    engine.RemoveSystem(this);
    // Withdraws the service only if it is still this object, leaving a later provider in place.
    if (engine.services().Get<AgentSpacing>() == this) {
        engine.services().Provide<AgentSpacing>(nullptr);
    }
}

int AgentSpacing::CellCoordinate(float metres) {
    // Floor, not truncation: -0.3 belongs to cell -1, while a plain cast would merge it with cell
    // 0.
    return static_cast<int>(std::floor(metres / kCellMetres));
}

// Ordered by x, then by z: the cells of one row of z lie side by side in the sorted places.
std::int64_t AgentSpacing::CellOf(int x, int z) {
    const std::uint32_t row = static_cast<std::uint32_t>(z) ^ 0x80000000u;
    return static_cast<std::int64_t>(x) * (std::int64_t{1} << 32) + row;
}

void AgentSpacing::Report(const void* agent, const glm::vec3& position, float spacing) {
    if (!std::isfinite(position.x) || !std::isfinite(position.z) || !(spacing > 0.0f)) {
        return;
    }
    reporting_.push_back({CellOf(CellCoordinate(position.x), CellCoordinate(position.z)), agent,
                          position, std::min(spacing, kMostSpacing),
                          static_cast<std::uint32_t>(reporting_.size())});
}

glm::vec3 AgentSpacing::Push(const void* agent, const glm::vec3& position, float spacing) const {
    glm::vec3 push{0.0f};
    if (settled_.empty() || !std::isfinite(position.x) || !std::isfinite(position.z)) {
        return push;
    }
    spacing = std::min(spacing, kMostSpacing);
    const int cx = CellCoordinate(position.x);
    const int cz = CellCoordinate(position.z);
    const auto rowStart = [this](int x, int z) {
        return std::lower_bound(settled_.begin(), settled_.end(), CellOf(x, z),
                                [](const Place& p, std::int64_t cell) { return p.cell < cell; });
    };
    // The agent's own place last frame, to tell which way it goes when it shares a spot.
    std::uint32_t ownOrder = 0;
    const std::int64_t ownCell = CellOf(cx, cz);
    for (auto it = rowStart(cx, cz); it != settled_.end() && it->cell == ownCell; ++it) {
        if (it->agent == agent) {
            ownOrder = it->order;
        }
    }
    // The 3 x 3 cells around, as three runs of three cells.
    for (int x = cx - 1; x <= cx + 1; ++x) {
        const std::int64_t last = CellOf(x, cz + 1);
        for (auto it = rowStart(x, cz - 1); it != settled_.end() && it->cell <= last; ++it) {
            if (it->agent == agent) {
                continue;
            }
            const float keep = std::max(spacing, it->spacing);
            glm::vec3 away{position.x - it->position.x, 0.0f, position.z - it->position.z};
            // A packed crowd holds many agents in reach of the cells but out of spacing.
            const float squared = glm::dot(away, away);
            if (squared >= keep * keep) {
                continue;
            }
            const float distance = std::sqrt(squared);
            // Two agents on the very same spot part along a line of their own, the earlier
            // reporter one way and the later the other.
            if (distance < 1e-4f) {
                const std::uint32_t pair = std::min(ownOrder, it->order);
                const float turn = glm::radians(137.5f * static_cast<float>(pair % 360u));
                const float side = ownOrder < it->order ? -1.0f : 1.0f;
                away = side * glm::vec3(std::cos(turn), 0.0f, std::sin(turn));
            } else {
                away /= distance;
            }
            push += away * (1.0f - distance / keep);
        }
    }
    const float length = glm::length(push);
    return length > 1.0f ? push / length : push;
}

void AgentSpacing::OnLateFrame(Engine& /*engine*/) {
    settled_.swap(reporting_);
    reporting_.clear();
    // Push's binary search needs the cells in order; the report order settles ties within a cell.
    std::sort(settled_.begin(), settled_.end(), [](const Place& a, const Place& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.order < b.order;
    });
}

void AgentSpacing::OnSceneUnloading(Engine& /*engine*/) {
    // Both lists go, so places from the old scene cannot push agents in the next.
    reporting_.clear();
    settled_.clear();
}

}  // namespace fo
