#pragma once
// The desktop's own overlays over the game: frame times (F3) and the controls (F1).

#include "frontend/UiRenderer.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <string>

namespace fo::frontend {

// The last few hundred frame times, for the F3 overlay and the render benchmark.
class FrameTimes {
public:
    void Add(double cpuMs, double frameMs);
    // The q-quantile (0..1) of the recorded frame times; 0 with none recorded.
    double FrameQuantile(double q) const;
    double CpuQuantile(double q) const;
    std::size_t count() const { return count_; }

private:
    static constexpr std::size_t kKept = 240;
    std::array<double, kKept> cpu_{};
    std::array<double, kKept> frame_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

struct OverlayFacts {
    std::size_t objects = 0;  // 3D objects drawn
    std::size_t uiDraws = 0;  // UI draw calls
    bool paused = false;      // the application is paused (window without focus)
};

void DrawFrameTimeOverlay(UiRenderer& ui, glm::ivec2 screen, const FrameTimes& times,
                          const OverlayFacts& facts);
void DrawHelpOverlay(UiRenderer& ui, glm::ivec2 screen);
// A one-line message in a dark strip across the middle of the screen (what F12 saved).
void DrawNotice(UiRenderer& ui, glm::ivec2 screen, const std::string& text);

}  // namespace fo::frontend
