#pragma once
// What one graphics quality level draws, from the cheapest to the richest: the renderer reads
// the current level's settings when it draws a frame, so a level chosen in the settings
// shows from the next scene on. And how long the shot and blast effects last.

namespace fo {

struct GraphicsQuality {
    bool shadows = true;           // soft shadows under soldiers, props and vehicles
    int shadowCount = 16;          // most shadows drawn at once, nearest first (1..16)
    float drawDistance = 250.0f;   // metres: farther objects are not drawn, the fog closes there
    float resolutionScale = 1.0f;  // the 3D world's pixels per screen pixel (0.25..1)
    float effectDetail = 1.0f;     // share of smoke puffs, debris and sparks drawn (0..1)
};

// How long each shot and blast effect shows, in seconds (the same at every quality level).
struct EffectLifetimes {
    double playerFlash = 0.05;    // the player's muzzle flash
    double playerTracer = 0.06;   // the player's tracer
    double spark = 0.18;          // where the player's round landed
    double soldierFlash = 0.07;   // a soldier's muzzle flash
    double soldierTracer = 0.12;  // a soldier's tracer, muzzle to where the round went
    double blastFlash = 0.12;     // the white burst of a blast
    double fireball = 0.55;
    double debris = 1.4;  // chunks thrown out until they land
    double smoke = 3.0;   // rising smoke, the last of a blast to clear
};

}  // namespace fo
