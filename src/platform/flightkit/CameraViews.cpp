/*
 * Keeps one index into the view list and sets each live view active or inactive by whether its
 * position equals that index, skipping empty references.
 */
#include "platform/flightkit/CameraViews.h"

#include "platform/engine/GameObject.h"

namespace fo::flight {

void CameraViews::SwitchCameras() {
    if (views.empty()) {
        return;
    }
    // With three views, index 2 gives (2 + 1) % 3 = 0.
    index = (index + 1) % static_cast<int>(views.size());
    Apply();
}

void CameraViews::Apply() {
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (GameObject* view = views[i].Get()) {
            view->SetActive(static_cast<int>(i) == index);
        }
    }
}

GameObject* CameraViews::CurrentView() const {
    if (index < 0 || index >= static_cast<int>(views.size())) {
        return nullptr;
    }
    return views[static_cast<std::size_t>(index)].Get();
}

}  // namespace fo::flight
