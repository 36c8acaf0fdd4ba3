#pragma once
// A mark on the minimap for a scene object (a pickup, the hostage, the target), with a
// visible flag the game switches off once the object no longer matters. The Minimap lists
// the marks it draws: visible markers on active objects, placed relative to the map's centre.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace fo::packages {

class MinimapMarker final : public Component {
public:
    std::string icon = "MarkerDot";
    Color color = Color::Rgba8(255, 220, 0);
    bool isVisible = true;

    void SetVisible(bool on) { isVisible = on; }
    // Drawn: visible, enabled and on an active object.
    bool IsShown() const { return isVisible && IsActiveAndEnabled(); }

    std::string TypeName() const override { return "MinimapMarker"; }
};

struct MinimapMark {
    MinimapMarker* marker = nullptr;
    glm::vec3 worldPosition{0.0f};
    // On the map: -1..1 on each axis across `range` units around the centre (x east, y
    // north = world +Z); marks beyond the range sit on the map's edge.
    glm::vec2 mapPosition{0.0f};
    bool clamped = false;
};

class Minimap : public Component {
public:
    // The map follows this object (the player); without one it centres on its own object.
    Ref<GameObject> centre;
    float range = 60.0f;  // world units from the centre to the map's edge

    std::vector<MinimapMark> Marks() const;

    std::string TypeName() const override { return "Minimap"; }
};

}  // namespace fo::packages
