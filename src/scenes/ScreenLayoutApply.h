#pragma once
// Lays out the scene's screens from content/ui (core/ScreenLayouts): every screen whose panel
// the scene holds gets each listed node's anchor, offset, size, label and picture. A screen
// of another scene is skipped; a node the panel lacks is logged and skipped.

namespace fo {
class Engine;
}
struct ScreenLayouts;

void ApplyScreenLayouts(fo::Engine& engine, const ScreenLayouts& layouts);
// The layouts the engine's services hold; nothing happens without them.
void ApplyScreenLayouts(fo::Engine& engine);
