// An OpenGL 3.3 core context on a GlWindow, with functions loaded through libepoxy.
// Make it after the window and destroy it before. One context per process is the intended use;
// it is current on the thread that made it.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "base/result.hpp"
#include "desktop/backends/gl/gl_window.hpp"

namespace brindle::gl {

class GlContext {
  public:
    // Fails (with the driver's message) when the driver offers less than OpenGL 3.3 core.
    static Result<std::unique_ptr<GlContext>> create(GlWindow& window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent();
    // Returns false (and logs) when the driver refuses; headless surfaces often ignore it.
    bool setVsync(bool on);
    void swap();

    // "4.5 (Core Profile) Mesa ..." and "llvmpipe (...)", for logs and bug reports.
    const std::string& version() const { return version_; }
    const std::string& renderer() const { return renderer_; }

  private:
    GlContext(SDL_Window* window, SDL_GLContext context);

    SDL_Window* window_;
    SDL_GLContext context_;
    std::string version_;
    std::string renderer_;
};

}  // namespace brindle::gl
