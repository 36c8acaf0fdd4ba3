/*
 * Hides every minimap marker found on or below an object, returning true even if they were already
 * hidden.
 */
#include "missions/RadarMarker.h"

#include "platform/engine/GameObject.h"
#include "platform/packages/MinimapMarker.h"

bool HideRadarMarker(fo::GameObject& object) {
    bool found = false;
    for (auto* marker : object.GetComponentsInChildren<fo::packages::MinimapMarker>(true)) {
        marker->SetVisible(false);
        found = true;
    }
    return found;
}
