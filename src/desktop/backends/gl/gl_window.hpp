// The application's window: an SDL2 window made for OpenGL, or an offscreen one when there is no
// display to show it on. It owns SDL's video subsystem for as long as it lives.
//
// Mode: `WindowMode::Automatic` opens a real window when $DISPLAY or $WAYLAND_DISPLAY is set and
// an offscreen one otherwise (SDL's "offscreen" driver, which renders through EGL with Mesa).
// Offscreen windows keep the size they were opened with.
//
// Events: pollEvents() drains SDL's queue once per frame, keeps the window's own state (size,
// focus, close request) and hands every event on unchanged, so input code can read the same
// events. The GL context is a separate object (GlContext) made on this window and destroyed
// before it.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace brindle::gl {

enum class WindowMode { Automatic, Windowed, Headless };

struct WindowDesc {
    std::string title = "Brindle";
    int width = 1280;
    int height = 720;
    WindowMode mode = WindowMode::Automatic;
    bool resizable = true;
};

// Whether Automatic would open a headless window in this process's environment.
bool displayAvailable();

class GlWindow {
  public:
    static Result<std::unique_ptr<GlWindow>> open(const WindowDesc& desc);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Drains the event queue; the returned list is valid until the next call.
    const std::vector<SDL_Event>& pollEvents();

    bool headless() const { return headless_; }
    // Size in window coordinates, and in pixels of the framebuffer (they differ on high-DPI).
    int width() const { return width_; }
    int height() const { return height_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    bool hasFocus() const { return hasFocus_; }
    // True when the last pollEvents() saw the size change.
    bool resized() const { return resized_; }
    bool closeRequested() const { return closeRequested_; }

    SDL_Window* sdlWindow() const { return window_; }

  private:
    GlWindow(SDL_Window* window, bool headless);
    void refreshSize();
    void apply(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    bool headless_ = false;
    int width_ = 0, height_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool hasFocus_ = true;
    bool resized_ = false;
    bool closeRequested_ = false;
    std::vector<SDL_Event> events_;
};

}  // namespace brindle::gl
