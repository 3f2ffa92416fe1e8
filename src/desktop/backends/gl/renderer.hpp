// The forward renderer: draws one FrameDescription with the resources of a GpuDevice.
//
// Order within a frame: each camera pass in turn (bind its target, set the viewport, clear,
// draw the camera picture if any, then its visible items: opaque ones sorted by shader and
// mesh, then blended ones in the order given); then the asynchronous camera read-back, if asked;
// then the interface quads on the screen, in order; then the screen read-backs. The caller swaps afterwards.
//
// An item is visible to a camera when the bit of its layer is set in the camera's culling mask.
// Items with a stale mesh or an unknown shader are skipped (unknown names are logged once).
// render() does not throw; a read-back that fails yields an empty image and a log line.
// It may run several times a frame: a description with one camera pass into a render target and
// nothing else draws that camera at once, as a scripted "render this camera now" needs.
// screenWidth/screenHeight are the drawable size; the interface needs them to be set.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "desktop/backends/gl/frame_description.hpp"
#include "desktop/backends/gl/gpu_device.hpp"
#include "desktop/backends/gl/image.hpp"
#include "desktop/backends/gl/ui_batch.hpp"

namespace brindle::gl {

struct FrameResult {
    std::vector<Image> readbacks;  // one per request, in order; RGB8, top row first
    int drawCalls = 0;
};

class Renderer {
  public:
    // The device must outlive the renderer; both need the context current.
    explicit Renderer(GpuDevice& device);

    FrameResult render(const FrameDescription& frame);

  private:
    struct VisibleItem {
        const DrawItem* item;
        const GpuMesh* mesh;
        size_t shader;
        bool blended;
    };

    void resolveItems(const FrameDescription& frame);
    void renderCamera(const FrameDescription& frame, const CameraPass& camera);
    void drawCameraImage(const CameraBackground& background);
    void useProgramFor(ShaderProgram& program, const CameraPass& camera, const DirectionalLight& light,
                       const FillLight& fill);
    void applyMaterial(ShaderProgram& program, const MaterialProperties& properties);
    void drawItem(const VisibleItem& visible, ShaderProgram& program);
    void applyRenderState(const RenderState& state, bool twoSided);
    void warnOnce(const std::string& key, const std::string& message);

    GpuDevice& device_;
    UiBatch ui_;
    std::vector<VisibleItem> resolved_;  // every drawable item of the frame
    std::vector<VisibleItem> visible_;   // those of the current camera, in drawing order
    std::unordered_set<std::string> warned_;
    int drawCalls_ = 0;
};

}  // namespace brindle::gl
