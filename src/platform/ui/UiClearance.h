#pragma once
// Whether the screen's controls and labels are where a player can see and reach them: none
// under an area the screen's reservations hold (a showing banner), none out of the window.
// The driver's `expect clear-of-ads` and the layout tests read the same answer.

#include <functional>
#include <string>
#include <vector>

namespace fo {

class GameObject;
class UiSystem;

struct UiObstruction {
    std::string path;  // the control or label
    std::string what;  // "under banner 320x50 at bottom", "outside the window"
};

// Every shown control (an enabled Selectable, or an object `isControl` names) and every
// shown label (an enabled Text with visible lettering) of the screen-space canvases whose
// visible part meets a reserved area or leaves the window, in drawing order.
std::vector<UiObstruction> FindObstructions(
    const UiSystem& ui, const std::function<bool(const GameObject&)>& isControl = {});

}  // namespace fo
