#pragma once
// Clips the UI below its object to its rect: children outside it are neither drawn nor
// tapped (scroll views, masked lists). Paged scroll views clip the same way by themselves.

#include "platform/engine/Component.h"

namespace fo {

class RectMask : public Component {};

}  // namespace fo
