/*
 * Registers the level as a back-stack layer that is open only if InPlay holds both now and at the
 * last LateUpdate. Start adds the layer, LateUpdate refreshes the recorded state, and OnDestroy
 * takes the layer off again.
 */
#include "flow/BackKeyPause.h"

#include "flow/BackKeyScreens.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

bool BackKeyPause::InPlay() const {
    const fo::Button* button = pauseButton.Get();
    if (engine().time().timeScale <= 0.0 || !button || !button->IsInteractable() ||
        !button->gameObject().activeInHierarchy()) {
        return false;
    }
    return std::ranges::none_of(screensOverPlay, [](const fo::Ref<fo::GameObject>& screen) {
        const fo::GameObject* object = screen.Get();
        // An unset or vanished screen counts as not showing.
        return object && object->activeInHierarchy();
    });
}

void BackKeyPause::Start() {
    wasInPlay_ = InPlay();
    layer_ = AddBackLayer(engine(), {.name = "level in play",
                                     .height = fo::touch::back_layer::kScene,
                                     .open = [this] { return wasInPlay_ && InPlay(); },
                                     .back = [this] { pauseButton->Press(); },
                                     .play = true});
}

// The stack reads the key between Update and LateUpdate: what this records is the frame
// before's state when the next press arrives.
void BackKeyPause::LateUpdate() {
    wasInPlay_ = InPlay();
}

void BackKeyPause::OnDestroy() {
    // The layer's callbacks capture this component, so the layer must not outlive it.
    RemoveBackLayer(engine(), layer_);
}
