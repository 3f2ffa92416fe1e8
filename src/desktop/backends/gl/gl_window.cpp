/*
 * Opens an SDL window, visible or offscreen, and turns SDL's event queue into a per-frame list
 * plus a few state flags. open() settles the video driver first, then starts the video subsystem,
 * sets the GL attributes and creates the window, an order SDL depends on. After that, each
 * pollEvents() passes events through apply(), which updates size, focus and close state before the
 * caller sees the list. Destruction gives back the window and then the subsystem.
 */
#include "desktop/backends/gl/gl_window.hpp"

#include <cstdlib>

#include "base/log.hpp"

namespace brindle::gl {
namespace {

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool chooseHeadless(WindowMode mode) {
    switch (mode) {
        case WindowMode::Headless:
            return true;
        case WindowMode::Windowed:
            return false;
        case WindowMode::Automatic:
            return !displayAvailable();
    }
    return true;
}

// GL attributes must be set before the window is made: SDL picks the EGL/GLX config from them.
void requestCoreProfile33() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

bool displayAvailable() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

Result<std::unique_ptr<GlWindow>> GlWindow::open(const WindowDesc& desc) {
    const bool headless = chooseHeadless(desc.mode);
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        // Clears the "offscreen" hint a previous headless open may have left, which would
        // otherwise hide this window too.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Error{std::string("SDL video init failed (headless=") + (headless ? "yes" : "no") +
                     "): " + SDL_GetError()};
    }
    requestCoreProfile33();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable && !headless) flags |= SDL_WINDOW_RESIZABLE;
    if (headless) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          desc.width, desc.height, flags);
    if (window == nullptr) {
        // Built before SDL_QuitSubSystem, since shutting video down ends the current driver and
        // may change SDL's error text.
        std::string message = std::string("cannot create a ") + std::to_string(desc.width) + "x" +
                              std::to_string(desc.height) + " OpenGL window with driver '" +
                              (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                              "': " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{std::move(message)};
    }
    // SDL_VIDEODRIVER in the environment overrides our hint, so ask which driver we really got.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    logInfo("window opened with video driver " + driver);
    // headless() follows the driver in use, not the request: a Windowed open under
    // SDL_VIDEODRIVER=dummy reports true. The constructor is private, so std::make_unique cannot
    // call it.
    return std::unique_ptr<GlWindow>(new GlWindow(window, driver == "offscreen" || driver == "dummy"));
}

GlWindow::GlWindow(SDL_Window* window, bool headless) : window_(window), headless_(headless) {
    refreshSize();
}

GlWindow::~GlWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::refreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

const std::vector<SDL_Event>& GlWindow::pollEvents() {
    events_.clear();
    // resized_ describes one poll, so it starts afresh here, whereas nothing clears
    // closeRequested_: a close request stays set.
    resized_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        apply(event);
        events_.push_back(event);
    }
    return events_;
}

void GlWindow::apply(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested_ = true;
        return;
    }
    // Another window's events leave this state alone, yet pollEvents() still lists them.
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return;
    switch (event.window.event) {
        // SDL sends this for resizes by the user and by code alike, so SDL_WINDOWEVENT_RESIZED
        // needs no case of its own.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            refreshSize();
            resized_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hasFocus_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            hasFocus_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        default:
            break;
    }
}

}  // namespace brindle::gl
