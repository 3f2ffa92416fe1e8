// Draws the interface quads of a frame on the screen, in the order given, batching runs of
// consecutive quads that share a texture and shader into one draw call.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "desktop/backends/gl/frame_description.hpp"
#include "desktop/backends/gl/gpu_device.hpp"

namespace brindle::gl {

class UiBatch {
  public:
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // Expects the screen bound with its full viewport. Returns the number of draw calls.
    int draw(GpuDevice& device, const std::vector<UiQuad>& quads, int screenWidth, int screenHeight);

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void appendQuad(const UiQuad& quad);

    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace brindle::gl
