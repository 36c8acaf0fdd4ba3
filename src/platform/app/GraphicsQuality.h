#pragma once
// What one graphics quality level draws, from the cheapest to the richest: the renderer reads
// the current level's settings when it draws a frame, so a level chosen in the settings
// shows from the next scene on.

namespace fo {

struct GraphicsQuality {
    bool shadows = true;           // soft shadows under soldiers, props and vehicles
    int shadowCount = 16;          // most shadows drawn at once, nearest first (1..16)
    float drawDistance = 250.0f;   // metres: farther objects are not drawn, the fog closes there
    float resolutionScale = 1.0f;  // the 3D world's pixels per screen pixel (0.25..1)
    float effectDetail = 1.0f;     // share of smoke puffs, debris and sparks drawn (0..1)
};

}  // namespace fo
