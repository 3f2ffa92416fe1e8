/*
 * Creates an OpenGL context for a window, checks its version and wraps it in an object that
 * deletes it on destruction. The window is only borrowed, so it has to outlive the context.
 * Failures in create() come back as an Error, while later ones are only logged.
 */
#include "desktop/backends/gl/gl_context.hpp"

#include <epoxy/gl.h>

#include "base/log.hpp"

namespace brindle::gl {
namespace {

// glGetString may return null, from which a std::string must not be built.
std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

Result<std::unique_ptr<GlContext>> GlContext::create(GlWindow& window) {
    SDL_GLContext context = SDL_GL_CreateContext(window.sdlWindow());
    if (context == nullptr) {
        return Error{std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError()};
    }
    // epoxy encodes the version as major * 10 + minor, so 3.1 is 31 and the message splits it back
    // into "3.1".
    const int version = epoxy_gl_version();
    if (version < 33 || epoxy_is_desktop_gl() == 0) {
        // No GlContext owns the handle yet, so it is deleted by hand.
        SDL_GL_DeleteContext(context);
        return Error{"the driver offers OpenGL " + std::to_string(version / 10) + "." +
                     std::to_string(version % 10) + ", 3.3 core is needed"};
    }
    // The constructor is private, which std::make_unique could not call.
    auto made = std::unique_ptr<GlContext>(new GlContext(window.sdlWindow(), context));
    logInfo("OpenGL " + made->version_ + " on " + made->renderer_);
    return made;
}

// Reading the strings needs a current context, which SDL_GL_CreateContext has just provided.
GlContext::GlContext(SDL_Window* window, SDL_GLContext context)
    : window_(window), context_(context), version_(glString(GL_VERSION)), renderer_(glString(GL_RENDERER)) {}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(context_);
}

void GlContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        logError(std::string("cannot make the GL context current: ") + SDL_GetError());
    }
}

bool GlContext::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    logWarning(std::string("swap interval ") + (on ? "1" : "0") +
               " refused by the driver: " + SDL_GetError());
    return false;
}

void GlContext::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace brindle::gl
