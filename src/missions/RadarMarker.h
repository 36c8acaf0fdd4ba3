#pragma once
// The radar (minimap) marker of a mission object: a marker on the object or one of its
// children. Switched off once the object no longer matters.

namespace fo {
class GameObject;
}

// Switches off every minimap marker on `object` and below it; true when there was one.
bool HideRadarMarker(fo::GameObject& object);
