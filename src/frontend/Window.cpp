/*
 * Opens the SDL window with its OpenGL context and takes both down again. Open goes through SDL's
 * start, the window, the context and the driver's version in that order, and hands the object out
 * only when each has succeeded. The other methods act on that open window.
 */
#include "frontend/Window.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace fo::frontend {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("no display to open a window on: ") + SDL_GetError();
        return nullptr;
    }
    // SDL applies these attributes to windows and contexts created afterwards, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // From here each early return runs the destructor, which undoes whatever was set up so far,
    // SDL's start included. The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow("Field Ops", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy gives the version as major * 10 + minor, so 3.2 reads as 32 and is refused. It asks
    // the current context, which SDL_GL_CreateContext has just made current.
    if (epoxy_gl_version() < 33) {
        *error = "the OpenGL driver offers less than version 3.3";
        return nullptr;
    }
    // Adaptive vsync first (no stutter when a frame is late), plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    Log::Infof("window {}x{} with OpenGL {} ({})", options.width, options.height,
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

// Either pointer may be null after a failed Open. The context goes before its window, and the last
// call balances the SDL_InitSubSystem that succeeded before the object was made.
Window::~Window() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::PixelSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetMouseCaptured(bool captured) {
    if (captured == mouseCaptured_) {
        return;
    }
    mouseCaptured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    Log::Info(captured ? "the mouse looks around (Esc frees it)" : "the mouse is a pointer again");
}

}  // namespace fo::frontend
