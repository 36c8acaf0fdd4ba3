#pragma once
// Where a finger lands on a named control: scripts that touch the screen by a control's path
// keep working when a layout moves it, and still go through the same touch routing as a
// finger at those pixels would.

#include "automation/Driver.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace fo::automation {

// The screen point (pixels from the bottom-left corner) at `offset` from the centre of the
// object's on-screen rect, in half-sizes of the rect (-1..1 reaches its edges). Nullopt, with
// `why` set, when there is no such object, it is not shown, or no canvas is above it.
std::optional<glm::vec2> ScreenPointOn(Driver& d, const std::string& path, glm::vec2 offset,
                                       Outcome* why);

}  // namespace fo::automation
