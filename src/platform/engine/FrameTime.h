#pragma once
// The engine loop's time readings for the current frame. Only Engine writes them.

#include <cstdint>

namespace fo {

struct FrameTime {
    double timeScale = 1.0;
    double deltaTime = 0.0;          // scaled, clamped by maximumDeltaTime before scaling
    double unscaledDeltaTime = 0.0;  // clamped, not scaled
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double time = 0.0;  // scaled game time since start-up
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;  // raw clock reading, not clamped
    std::int64_t frameCount = 0;
};

}  // namespace fo
