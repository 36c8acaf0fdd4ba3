/*
 * Escape is turned into a press of the pause button itself, so key and control share one path.
 * Update compares the state now with the one it stored at the end of its previous run.
 */
#include "flow/BackKeyPause.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"

#include <algorithm>

bool BackKeyPause::InPlay() const {
    const fo::Button* button = pauseButton.Get();
    if (engine().time().timeScale <= 0.0 || !button || !button->IsInteractable()) {
        return false;
    }
    return std::ranges::none_of(screensOverPlay, [](const fo::Ref<fo::GameObject>& screen) {
        const fo::GameObject* object = screen.Get();
        return object && object->activeInHierarchy();
    });
}

void BackKeyPause::Update() {
    auto* input = engine().services().Get<fo::touch::TouchInput>();
    const bool inPlay = InPlay();
    if (input && input->GetKeyDown(fo::touch::Key::kEscape) && inPlay && wasInPlay_) {
        pauseButton->Press();
    }
    // Read afresh, because the press above may have just stopped play.
    wasInPlay_ = InPlay();
}
