#pragma once
// The desktop window and its OpenGL 3.3 core context. One per run; SDL's video part lives
// exactly as long as the window does.

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace fo::frontend {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Null with a reason when there is no display or no OpenGL 3.3 core.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (may differ from the window size on high-density screens).
    glm::ivec2 PixelSize() const;
    void Swap();
    // Mouse look during play: the pointer is hidden and reports relative motion.
    void SetMouseCaptured(bool captured);
    bool mouseCaptured() const { return mouseCaptured_; }
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool mouseCaptured_ = false;
};

}  // namespace fo::frontend
