/*
 * Puts a scene's panels on the input rig's back stack and finds the button that closes each. Add
 * collects the screens, Start registers one layer for each in that order, and OnDestroy removes
 * them by the stored ids. The free functions also serve other components that need a layer of
 * their own.
 */
#include "flow/BackKeyScreens.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/Button.h"

#include <array>

namespace {

// Ways out, the first named first: a panel showing two (a dialog over its screen) closes
// the dialog.
constexpr std::array kWaysOut{"CloseButton", "BackButton", "LaterButton", "ResumeButton", "Close"};

// Of two shown, the one built last: a popup inside the panel, built after the panel's own.
fo::Button* FindWayOut(fo::GameObject& panel, const char* name) {
    fo::Button* found = nullptr;
    for (fo::Button* button : panel.GetComponentsInChildren<fo::Button>()) {
        if (button->gameObject().name() == name && button->gameObject().activeInHierarchy() &&
            button->IsInteractable()) {
            found = button;
        }
    }
    return found;
}

}  // namespace

// The order of kWaysOut decides before the order in the panel, and one call presses a single
// button at most.
bool PressWayOut(fo::GameObject& panel) {
    for (const char* name : kWaysOut) {
        if (fo::Button* button = FindWayOut(panel, name)) {
            button->Press();
            return true;
        }
    }
    return false;
}

fo::touch::BackStack::LayerId AddBackLayer(fo::Engine& engine, fo::touch::BackLayer layer) {
    fo::touch::TouchInput* rig = fo::touch::TouchInput::Find(engine);
    if (!rig) {
        fo::Log::Errorf("back key: no input rig; {} takes no back key", layer.name);
        // 0 stands for no layer; RemoveBackLayer skips it, so callers may hand the id back
        // unchecked.
        return 0;
    }
    return rig->backStack().Add(std::move(layer));
}

void RemoveBackLayer(fo::Engine& engine, fo::touch::BackStack::LayerId id) {
    if (fo::touch::TouchInput* rig = fo::touch::TouchInput::Find(engine); rig && id != 0) {
        rig->backStack().Remove(id);
    }
}

void BackKeyScreens::Add(std::string name, fo::GameObject* panel, std::function<void()> back) {
    if (!panel) {
        fo::Log::Errorf("BackKeyScreens: no panel for {}; skipped", name);
        return;
    }
    screens_.push_back({std::move(name), fo::Ref<fo::GameObject>(panel), std::move(back)});
}

void BackKeyScreens::Start() {
    // Heights rise by one per screen: from a base of 100, three screens get 100, 101 and 102. A
    // screen added after Start gets no layer.
    int height = baseHeight;
    for (const Screen& screen : screens_) {
        // The lambdas outlive this loop, so they capture copies of the Ref and the name instead of
        // references into screens_.
        fo::Ref<fo::GameObject> panel = screen.panel;
        std::function<void()> back = screen.back;
        if (!back) {
            back = [panel, name = screen.name] {
                // A panel that is gone is treated like one without a usable button: the press is
                // logged and does nothing else.
                if (fo::GameObject* shown = panel.Get(); !shown || !PressWayOut(*shown)) {
                    fo::Log::Infof("back key: {} shows no way out", name);
                }
            };
        }
        layers_.push_back(AddBackLayer(
            engine(), {.name = screen.name,
                       .height = height++,
                       .open = [panel] { return panel.Get() && panel->activeInHierarchy(); },
                       .back = std::move(back)}));
    }
}

void BackKeyScreens::OnDestroy() {
    for (fo::touch::BackStack::LayerId id : layers_) {
        RemoveBackLayer(engine(), id);
    }
    layers_.clear();
}
