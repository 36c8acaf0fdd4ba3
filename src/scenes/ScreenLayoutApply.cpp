/*
 * Moves and relabels widgets that already exist, following a table of screens and their nodes.
 * Each screen path is looked up in the running scene, and each node path is then resolved below
 * that screen's panel. It has to run after the scene is built, as it creates nothing itself.
 */
#include "scenes/ScreenLayoutApply.h"

#include "core/ScreenLayouts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {

// The label a node shows: its own text, or its button's, toggle's or list's.
fo::Text* LabelOf(fo::GameObject& node) {
    // A text on the node itself wins. Otherwise the child "Text" is tried before "Label", and a
    // child without a text component does not end the search. Null means there is no label to
    // change.
    if (auto* own = node.GetComponent<fo::Text>()) {
        return own;
    }
    for (const char* child : {"Text", "Label"}) {
        if (fo::GameObject* o = node.FindChild(child)) {
            if (auto* text = o->GetComponent<fo::Text>()) {
                return text;
            }
        }
    }
    return nullptr;
}

void Apply(fo::GameObject& screen, const std::string& screenPath, const std::string& nodePath,
           const UiNodeLayout& layout) {
    fo::GameObject* node = screen.FindChild(nodePath);
    if (!node) {
        fo::Log::Warningf("content/ui: {} has no {}; its layout is skipped", screenPath, nodePath);
        return;
    }
    // The rectangle is set for every node found, while label and picture are optional: a value
    // left out keeps what the builder chose. A label that cannot be placed is logged and does not
    // stop the picture from being applied.
    fo::UiRect::Anchored(*node, layout.anchor, layout.position, layout.size);
    if (layout.label) {
        if (fo::Text* text = LabelOf(*node)) {
            text->SetText(*layout.label);
        } else {
            fo::Log::Warningf("content/ui: {}/{} shows no label", screenPath, nodePath);
        }
    }
    if (layout.picture) {
        if (auto* image = node->GetComponent<fo::Image>()) {
            image->SetSprite(*layout.picture);
        } else {
            fo::Log::Warningf("content/ui: {}/{} draws no picture", screenPath, nodePath);
        }
    }
}

}  // namespace

void ApplyScreenLayouts(fo::Engine& engine, const ScreenLayouts& layouts) {
    for (const auto& [screenPath, screen] : layouts.screens) {
        fo::GameObject* panel = engine.Find(screenPath);
        if (!panel) {
            continue;  // a screen of another scene
        }
        for (const auto& [nodePath, node] : screen.nodes) {
            Apply(*panel, screenPath, nodePath, node);
        }
    }
}

void ApplyScreenLayouts(fo::Engine& engine) {
    // Without the service the widgets keep the places their builders gave them.
    if (const ScreenLayouts* layouts = engine.services().Get<ScreenLayouts>()) {
        ApplyScreenLayouts(engine, *layouts);
    }
}
