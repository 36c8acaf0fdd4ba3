#pragma once
// Layer numbers 0-31 and their names, as the scenes and physics masks use them.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace fo {

namespace Layer {
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kUI = 5;
constexpr int kPlayer = 8;
constexpr int kGround = 9;
constexpr int kEnemy = 13;  // enemy soldiers and their body parts
constexpr int kPickup = 14;
constexpr int kDeadEnemy = 15;  // a dead soldier's colliders while the body lies there
constexpr int kAircraft = 24;   // enemy helicopters and drones
constexpr int kCount = 32;
}  // namespace Layer

// "" for unnamed layers and numbers outside 0-31.
std::string_view LayerToName(int layer);
// -1 when no layer has that name.
int NameToLayer(std::string_view name);

using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask MaskOf(int layer) {
    return (layer >= 0 && layer < Layer::kCount) ? (1u << layer) : 0u;
}
// What a ray cast hits unless told otherwise: everything but "Ignore Raycast".
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~MaskOf(Layer::kIgnoreRaycast);
LayerMask MaskOf(std::initializer_list<std::string_view> names);

}  // namespace fo
