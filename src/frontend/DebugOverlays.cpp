/*
 * Draws three text panels over the game (frame timings, a one-line notice and the controls help)
 * and keeps the recent timings behind the first. FrameTimes::Add overwrites the oldest sample once
 * its buffer is full, and the overlay asks for quantiles, which are worked out from a sorted copy
 * on each call. Each panel opens its own overlay pass and lays itself out in pixels with y
 * pointing up.
 */
#include "frontend/DebugOverlays.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace fo::frontend {
namespace {

// Sorts a copy, because the ring must keep its arrival order for Add to replace the oldest entry.
// Only the first `count` slots hold samples while the ring is filling.
double Quantile(const std::array<double, 240>& values, std::size_t count, double q) {
    if (count == 0) {
        return 0.0;
    }
    std::vector<double> sorted(values.begin(), values.begin() + count);
    std::sort(sorted.begin(), sorted.end());
    // Rounds to the nearest rank without interpolating: 240 samples at 0.99 give 236.61, so index
    // 237; 4 samples at 0.5 give 1.5, so index 2.
    const auto index = static_cast<std::size_t>(q * (count - 1) + 0.5);
    return sorted[std::min(index, count - 1)];
}

struct HelpLine {
    const char* keys;
    const char* action;
};

// Display text only, shown in this order; no key is bound here. DrawHelpOverlay sizes its box from
// this table, so a new row needs no layout change.
constexpr HelpLine kHelpLines[] = {
    {"W A S D / arrows", "move"},
    {"mouse", "look (click the world to capture the mouse)"},
    {"left button", "fire, or tap the on-screen controls"},
    {"right button", "zoom (aim)"},
    {"Shift", "sprint"},
    {"E", "use / pick up"},
    {"G", "throw a grenade"},
    {"F", "fire mode"},
    {"R / H", "reload / heal from a health box"},
    {"Tab / Q / wheel", "next / previous weapon"},
    {"Esc", "pause or back (frees the mouse)"},
    {"game controller", "sticks move and look, triggers fire and zoom"},
    {"F1 / F3 / F12", "this help / frame times / screenshot"},
};

}  // namespace

// Both arrays share one write position and one count, so a slot holds the two times of the same
// frame.
void FrameTimes::Add(double cpuMs, double frameMs) {
    cpu_[next_] = cpuMs;
    frame_[next_] = frameMs;
    next_ = (next_ + 1) % kKept;
    count_ = std::min(count_ + 1, kKept);
}

double FrameTimes::FrameQuantile(double q) const {
    return Quantile(frame_, count_, q);
}

double FrameTimes::CpuQuantile(double q) const {
    return Quantile(cpu_, count_, q);
}

void DrawFrameTimeOverlay(UiRenderer& ui, glm::ivec2 screen, const FrameTimes& times,
                          const OverlayFacts& facts) {
    ui.BeginOverlay(screen);
    const Rect2D box{{10.0f, screen.y - 118.0f}, {460.0f, 108.0f}};
    ui.FillRect(box, Color::Rgba8(0, 0, 0, 160));
    // The frame rate comes from the median, so a single slow frame hardly moves it: 20 ms reads as
    // 50 fps. Before the first sample the median is 0, and the test below avoids dividing by it.
    const double p50 = times.FrameQuantile(0.5);
    const std::string text = fmt::format(
        "frame p50 {:.1f} ms  p99 {:.1f} ms  ({:.0f} fps)\ncpu p50 {:.1f} ms  p99 {:.1f} ms\n"
        "{} objects, {} ui draws{}",
        p50, times.FrameQuantile(0.99), p50 > 0 ? 1000.0 / p50 : 0.0, times.CpuQuantile(0.5),
        times.CpuQuantile(0.99), facts.objects, facts.uiDraws, facts.paused ? "\npaused" : "");
    ui.DrawLabel(text, 18.0f, {box.min + glm::vec2(12, 8), box.size - glm::vec2(24, 16)},
                 TextAnchor::UpperLeft, Color::Rgba8(200, 255, 200));
}

void DrawNotice(UiRenderer& ui, glm::ivec2 screen, const std::string& text) {
    ui.BeginOverlay(screen);
    const Rect2D strip{{0.0f, screen.y * 0.5f - 30.0f}, {float(screen.x), 60.0f}};
    ui.FillRect(strip, Color::Rgba8(0, 0, 0, 190));
    const Rect2D area{strip.min + glm::vec2(16, 0), strip.size - glm::vec2(32, 0)};
    // A long path has no space to wrap at: the line shrinks to the strip instead.
    const float width = ui.LabelWidth(text, 20.0f);
    // Scales the size by how far the text overruns: on a 1280 pixel screen the area is 1248 wide,
    // so text measuring 2496 is drawn at 10. The floor of 8 keeps it legible, though very long
    // text can then still overrun.
    const float size = width > area.size.x ? std::max(20.0f * area.size.x / width, 8.0f) : 20.0f;
    ui.DrawLabel(text, size, area, TextAnchor::MiddleCenter, Color::Rgba8(235, 240, 245));
}

void DrawHelpOverlay(UiRenderer& ui, glm::ivec2 screen) {
    ui.BeginOverlay(screen);
    // Tall enough for every line under the heading, with a margin below the last.
    const float height = 84.0f + 26.0f * static_cast<float>(std::size(kHelpLines)) + 20.0f;
    // Wide enough for the longest keys and the longest action, each on one line.
    float keys = 0.0f;
    float actions = 0.0f;
    for (const HelpLine& line : kHelpLines) {
        keys = std::max(keys, ui.LabelWidth(line.keys, 18.0f));
        actions = std::max(actions, ui.LabelWidth(line.action, 18.0f));
    }
    const float keysColumn = std::max(226.0f, keys + 16.0f);
    // Adds a left margin of 24, both columns and 32 on the right. The next line caps the result 40
    // below the screen's width, so a 640 pixel screen gets a box of 600.
    const float wanted = std::max(760.0f, 24.0f + keysColumn + actions + 32.0f);
    const glm::vec2 size(std::min(wanted, screen.x - 40.0f), height);
    const Rect2D box{glm::vec2(screen) * 0.5f - size * 0.5f, size};
    ui.FillRect(box, Color::Rgba8(10, 14, 20, 215));
    ui.DrawLabel("Controls", 28.0f, {box.min + glm::vec2(24, size.y - 56), {size.x - 48, 40}},
                 TextAnchor::UpperLeft, Color::Rgba8(255, 210, 90));
    // y is the top edge of the current row, which reaches 26 down from it. The 13 rows make the
    // box 442 high: 84 for the heading, 338 for the rows and 20 left at the bottom.
    float y = box.max().y - 84.0f;
    for (const HelpLine& line : kHelpLines) {
        ui.DrawLabel(line.keys, 18.0f, {{box.min.x + 24, y - 26}, {keysColumn - 6, 26}},
                     TextAnchor::UpperLeft, Color::Rgba8(255, 210, 90));
        ui.DrawLabel(line.action, 18.0f,
                     {{box.min.x + 24 + keysColumn, y - 26}, {size.x - 48 - keysColumn, 26}},
                     TextAnchor::UpperLeft, Color::Rgba8(235, 240, 245));
        y -= 26.0f;
    }
}

}  // namespace fo::frontend
