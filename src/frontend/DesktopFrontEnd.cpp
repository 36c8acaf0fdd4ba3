#include "frontend/DesktopFrontEnd.h"

#include "frontend/Screenshot.h"
#include "frontend/SdlAudioBackend.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <ctime>

namespace fo::frontend {
namespace {

using SteadyClock = std::chrono::steady_clock;

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The calling thread's own CPU time: what the main thread spends, without the time it waits
// on the driver's threads.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::filesystem::path ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return std::filesystem::path(std::string("fieldops-") + stamp + ".png");
}

}  // namespace

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Open(Engine& engine, AppServices& app,
                                                       const WindowOptions& options,
                                                       std::string* error) {
    auto window = Window::Open(options, error);
    if (!window) {
        return nullptr;
    }
    touch::TouchInput* rig = touch::TouchInput::Find(engine);
    if (!rig) {
        *error = "the game has no input rig to feed";
        return nullptr;
    }
    std::unique_ptr<DesktopFrontEnd> frontEnd(new DesktopFrontEnd(engine, app, std::move(window)));
    frontEnd->input_ = std::make_unique<DesktopInput>(engine, *rig, *frontEnd->window_);
    DesktopFrontEnd* self = frontEnd.get();
    frontEnd->input_->overlayClick = [self](glm::vec2 point) { return self->OverlayTouch(point); };
    // A script's touches reach the same screens. Its frames are drawn now and then, so what
    // lies where is drawn afresh first.
    rig->screenOverlay = [self](glm::vec2 point) {
        if (self->installed_) {
            self->Render();
        }
        return self->OverlayTouch(point);
    };
    frontEnd->dialogLayer_ = rig->backStack().Add({.name = "system dialog",
                                                   .height = touch::back_layer::kSystemDialog,
                                                   .open = [self] { return self->dialogs_.open(); },
                                                   .back = [self] { self->dialogs_.CloseTop(); }});
    if (SdkSandbox* sdk = engine.services().Get<SdkSandbox>()) {
        // In the window the player answers the consent form and closes the full-screen ads.
        sdk->SetHeadlessAutoClose(false);
        sdk->Consent().SetFormPresenter([](auto) {});
    }
    return frontEnd;
}

DesktopFrontEnd::DesktopFrontEnd(Engine& engine, AppServices& app, std::unique_ptr<Window> window)
    : engine_(engine),
      app_(app),
      window_(std::move(window)),
      scene_(std::make_unique<SceneRenderer>()),
      ui_(std::make_unique<UiRenderer>()) {
    if (UiSystem* ui = engine_.services().Get<UiSystem>()) {
        ui->SetScreenSize(glm::vec2(window_->PixelSize()));
    }
    ui_->drawModelPreview = [this](const ModelPreview& preview, const Rect2D& area) {
        scene_->DrawPreview(preview, area, window_->PixelSize(), engine_.time().unscaledTime);
    };
    lettering_.bounds = [this](const Text& text, const Rect2D& box, float pixelsPerUnit) {
        return ui_->LetteringBounds(text, box, pixelsPerUnit);
    };
    engine_.services().Provide<TextLettering>(&lettering_);
}

bool DesktopFrontEnd::OverlayTouch(glm::vec2 point) {
    SdkSandbox* sdk = engine_.services().Get<SdkSandbox>();
    // The phone's own dialogs lie above the ads' screens.
    return sdk && (dialogs_.Click(point) || ads_.Click(point, *sdk));
}

DesktopFrontEnd::~DesktopFrontEnd() {
    PresentEveryFrame(false);
    if (touch::TouchInput* rig = touch::TouchInput::Find(engine_)) {
        rig->screenOverlay = nullptr;
        rig->backStack().Remove(dialogLayer_);
    }
    if (SdkSandbox* sdk = engine_.services().Get<SdkSandbox>()) {
        sdk->SetHeadlessAutoClose(true);
        sdk->Consent().SetFormPresenter(nullptr);
    }
    engine_.services().Provide<TextLettering>(nullptr);
    // GL objects go before the context that owns them.
    input_.reset();
    ui_.reset();
    scene_.reset();
}

int DesktopFrontEnd::RunInteractive() {
    Log::Info("playing in the window (F1 shows the controls)");
    while (true) {
        const SteadyClock::time_point start = SteadyClock::now();
        const DesktopRequests requests = input_->Poll();
        // Quitting is checked before the tick, so the game runs no further frame once the window
        // is closed.
        if (requests.quit) {
            Log::Info("the window was closed");
            break;
        }
        // Exclusive or: a request flips the overlay, no request leaves it as it is.
        showHelp_ ^= requests.toggleHelp;
        showFrameTimes_ ^= requests.toggleFrameTimes;
        engine_.Tick();
        input_->EndFrame();
        if (app_.QuitRequested()) {
            Log::Info("the game asked to quit");
            break;
        }
        Render();
        // Has to stand between Render and Present, since the back buffer's contents are undefined
        // after a swap.
        if (requests.screenshot) {
            TakeScreenshotKey();
        }
        // Taken before Present, which may wait for the display; the frame time recorded below
        // includes that wait, but not the background delay.
        const double cpuMs = MillisecondsSince(start);
        Present();
        times_.Add(cpuMs, MillisecondsSince(start));
        if (!input_->focused()) {
            SDL_Delay(30);  // in the background a paused game need not spin
        }
    }
    return 0;
}

void DesktopFrontEnd::PresentEveryFrame(bool on) {
    // Keeps the system from being added twice, and lets the destructor pass false when it was
    // never added.
    if (on == installed_) {
        return;
    }
    installed_ = on;
    if (on) {
        engine_.AddSystem(this);
        SDL_GL_SetSwapInterval(0);  // scripts run as fast as they draw
    } else {
        engine_.RemoveSystem(this);
    }
}

void DesktopFrontEnd::OnLateFrame(Engine&) {
    shots_.Update(engine_);  // every frame, so no round fired goes unseen
    const SteadyClock::time_point start = SteadyClock::now();
    // A script runs faster than real time: the window shows it at up to 30 frames a second
    // of real time rather than slowing it to the renderer's pace. Screenshots always draw
    // the frame they are taken in.
    if (start - lastPresent_ < std::chrono::milliseconds(33)) {
        return;
    }
    lastPresent_ = start;
    // The window stays responsive while a script runs; its keys are the desktop's own.
    const DesktopRequests requests = input_->Poll();
    // One-frame presses (the wheel, the pad's back) still reach the next frame: the rig
    // latches a press let go of before that frame takes its input.
    input_->EndFrame();
    showHelp_ ^= requests.toggleHelp;
    showFrameTimes_ ^= requests.toggleFrameTimes;
    Render();
    const double cpuMs = MillisecondsSince(start);
    Present();
    times_.Add(cpuMs, MillisecondsSince(start));
}

void DesktopFrontEnd::Render() {
    const glm::ivec2 size = window_->PixelSize();
    UiSystem* ui = engine_.services().Get<UiSystem>();
    if (ui && glm::vec2(size) != ui->screenSize() && size.x > 0 && size.y > 0) {
        ui->SetScreenSize(glm::vec2(size));
    }
    HearFromCamera();
    shots_.Update(engine_);
    WorldFrame frame;
    frame.quality = app_.CurrentQuality();
    shots_.SetDetail(frame.quality.effectDetail);
    shots_.SetLifetimes(app_.EffectTimes());
    shots_.Shapes(glows_);
    frame.glows = &glows_;
    frame.sincePlayerShot = shots_.SincePlayerShot();
    scene_->Draw(engine_, size, frame);
    if (ui) {
        ui_->DrawCanvases(engine_, *ui, size, {input_->hovered(), input_->pressed()});
    }
    if (SdkSandbox* sdk = engine_.services().Get<SdkSandbox>()) {
        ads_.Draw(*ui_, size, *sdk);
        dialogs_.Draw(*ui_, size, *sdk);
    }
    if (showFrameTimes_) {
        DrawFrameTimeOverlay(
            *ui_, size, times_,
            {scene_->drawnObjects(), ui_->drawCalls(), engine_.applicationPaused()});
    }
    if (showHelp_) {
        DrawHelpOverlay(*ui_, size);
    }
    if (!notice_.empty() && std::chrono::steady_clock::now() < noticeUntil_) {
        DrawNotice(*ui_, size, notice_);
    }
    ui_->FinishFrame();
}

void DesktopFrontEnd::HearFromCamera() {
    AudioSystem* audio = engine_.services().Get<AudioSystem>();
    // Null with a different audio backend, in which case the listener is left alone.
    auto* speakers = audio ? dynamic_cast<SdlAudioBackend*>(&audio->backend()) : nullptr;
    Camera* camera = Camera::Main(engine_);
    if (speakers && camera) {
        speakers->SetListener(camera->transform().Position(), camera->transform().Right());
    }
}

void DesktopFrontEnd::Present() {
    window_->Swap();
}

std::string DesktopFrontEnd::Screenshot(const std::filesystem::path& file) {
    // Draws afresh, so the picture shows the engine's present state even if OnLateFrame skipped
    // this frame. Nothing is presented; WritePng's error text goes back to the caller, empty on
    // success.
    Render();
    const glm::ivec2 size = window_->PixelSize();
    return WritePng(file, size, ReadFramePixels(size));
}

void DesktopFrontEnd::TakeScreenshotKey() {
    const glm::ivec2 size = window_->PixelSize();
    const std::filesystem::path file = ScreenshotName();
    const std::string error = WritePng(file, size, ReadFramePixels(size));
    if (error.empty()) {
        Log::Infof("screenshot saved as {}", std::filesystem::absolute(file).string());
        notice_ = "Screenshot saved to " + std::filesystem::absolute(file).string();
    } else {
        Log::Error(error);
        notice_ = "Screenshot not saved: " + error;
    }
    noticeUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(4);
}

DesktopFrontEnd::FrameCost DesktopFrontEnd::DrawTimedFrame() {
    GlFrameCounters() = {};
    const double cpuStart = ThreadCpuMilliseconds();
    const SteadyClock::time_point start = SteadyClock::now();
    // The window's input is read every frame of play (the pointer's hover included), so it
    // is part of the frame's cost.
    input_->Poll();
    Render();
    Present();
    FrameCost cost;
    cost.wallMs = MillisecondsSince(start);
    cost.threadCpuMs = ThreadCpuMilliseconds() - cpuStart;
    cost.gl = GlFrameCounters();
    times_.Add(cost.threadCpuMs, cost.wallMs);
    return cost;
}

}  // namespace fo::frontend
