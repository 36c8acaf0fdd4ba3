/*
 * Maps layer numbers to names and back through one table built at compile time, and combines named
 * layers into a mask. Both lookups report failure by value: an empty name or -1.
 */
#include "platform/engine/Layers.h"

#include <array>

namespace fo {
namespace {

// Slots not assigned here stay empty, which marks a layer without a name.
constexpr std::array<std::string_view, Layer::kCount> kNames = [] {
    std::array<std::string_view, Layer::kCount> n{};
    n[Layer::kDefault] = "Default";
    n[1] = "TransparentFX";
    n[Layer::kIgnoreRaycast] = "Ignore Raycast";
    n[4] = "Water";
    n[Layer::kUI] = "UI";
    n[Layer::kPlayer] = "Player";
    n[Layer::kGround] = "Ground";
    n[Layer::kEnemy] = "Enemy";
    n[Layer::kPickup] = "Pickup";
    n[Layer::kDeadEnemy] = "Dead Enemy";
    n[Layer::kAircraft] = "Aircraft";
    return n;
}();

}  // namespace

std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= Layer::kCount) {
        return {};
    }
    return kNames[static_cast<std::size_t>(layer)];
}

int NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < Layer::kCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

LayerMask MaskOf(std::initializer_list<std::string_view> names) {
    // An empty list yields 0, a mask with no layers.
    LayerMask mask = 0;
    for (auto n : names) {
        mask |= MaskOf(NameToLayer(n));
    }
    return mask;
}

}  // namespace fo
