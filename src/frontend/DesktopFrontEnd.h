#pragma once
// The desktop game around one run of the engine: the window, the renderers, the mouse and
// keyboard, and the loop. Interactive play runs on the real clock; a script runs on the
// deterministic clock and its frames are drawn as they run (at up to 30 a second of real
// time), and its screenshots show what a player would see.

#include "frontend/AdOverlay.h"
#include "frontend/DebugOverlays.h"
#include "frontend/DesktopInput.h"
#include "frontend/GlCounters.h"
#include "frontend/SceneRenderer.h"
#include "frontend/ShotEffects.h"
#include "frontend/SystemDialogs.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "platform/engine/EngineSystem.h"
#include "platform/ui/TextFit.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fo {
class AppServices;
class Engine;
}  // namespace fo

namespace fo::frontend {

class DesktopFrontEnd final : public EngineSystem {
public:
    // Null with a reason when no window opens (no display, no OpenGL 3.3).
    static std::unique_ptr<DesktopFrontEnd> Open(Engine& engine, AppServices& app,
                                                 const WindowOptions& options, std::string* error);
    ~DesktopFrontEnd() override;

    // Plays until the window closes or the game quits; the exit code.
    int RunInteractive();
    // Draws the frames the engine runs from now on (scripts), after their LateUpdate.
    void PresentEveryFrame(bool on);
    // Draws the current state and writes it as a PNG; empty when written, else why not.
    std::string Screenshot(const std::filesystem::path& file);
    // Reads the window's input, draws and presents the current state once, as play does,
    // and says what that cost: the main thread's own CPU time, the whole frame's wall time
    // (the swap included) and what was asked of GL. The render benchmark runs the engine's frame
    // between calls.
    struct FrameCost {
        double threadCpuMs = 0.0;
        double wallMs = 0.0;
        GlCounters gl;
    };
    FrameCost DrawTimedFrame();

    void OnLateFrame(Engine& engine) override;

private:
    DesktopFrontEnd(Engine& engine, AppServices& app, std::unique_ptr<Window> window);
    // A touch on the screens drawn over the game (dialogs, ads); true when one took it.
    bool OverlayTouch(glm::vec2 point);
    // Draws the scene, its canvases and the overlays into the back buffer.
    void Render();
    void Present();
    // Positioned sounds are heard from where the main camera stands.
    void HearFromCamera();
    void TakeScreenshotKey();

    Engine& engine_;
    AppServices& app_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    TextLettering lettering_;  // how the font letters labels, for `expect text-fits`
    std::unique_ptr<DesktopInput> input_;
    AdOverlay ads_;
    SystemDialogs dialogs_;
    ShotEffects shots_;
    std::vector<Glow> glows_;  // this frame's shot effects; the storage is reused
    FrameTimes times_;
    // What the last F12 did ("Screenshot saved to ..."), shown for a few seconds.
    std::string notice_;
    std::chrono::steady_clock::time_point noticeUntil_{};
    bool showHelp_ = false;
    bool showFrameTimes_ = false;
    bool installed_ = false;
    std::uint64_t dialogLayer_ = 0;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace fo::frontend
