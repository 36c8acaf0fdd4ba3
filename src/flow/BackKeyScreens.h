#pragma once
// A scene's screens as the back key sees them: each one a layer of the input rig's back
// stack (platform/touchinput/BackStack.h), listed bottom first, so an open screen lies above
// every screen listed before it. By default back takes the screen's own way out, the first
// shown and usable control in it named as one ("CloseButton", "BackButton", "LaterButton",
// "ResumeButton", "Close"); a screen with none shown keeps the key, so a level's end
// screens, the briefing and the loading panels ignore it rather than let it reach the game
// below.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/touchinput/BackStack.h"

#include <functional>
#include <string>
#include <vector>

class BackKeyScreens : public fo::Component {
public:
    struct Screen {
        std::string name;  // "pause panel": the log's and the tests' name of the layer
        fo::Ref<fo::GameObject> panel;
        // Null: the panel's own way out, or nothing when it shows none.
        std::function<void()> back;
    };

    // Where the first screen lies on the stack; a scene's later list (dialogs over its
    // screens) starts higher.
    int baseHeight = fo::touch::back_layer::kScene + 10;

    // Above every screen added before it. Added before the first frame.
    void Add(std::string name, fo::GameObject* panel, std::function<void()> back = nullptr);

    std::string TypeName() const override { return "BackKeyScreens"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Screen> screens_;
    std::vector<fo::touch::BackStack::LayerId> layers_;
};

// Presses the first shown and usable way-out control inside `panel`; false when none shows.
bool PressWayOut(fo::GameObject& panel);

// Registers a layer on the engine's input rig for as long as `owner` lives; the id, or 0 when
// no rig is running (logged).
fo::touch::BackStack::LayerId AddBackLayer(fo::Engine& engine, fo::touch::BackLayer layer);
void RemoveBackLayer(fo::Engine& engine, fo::touch::BackStack::LayerId id);
