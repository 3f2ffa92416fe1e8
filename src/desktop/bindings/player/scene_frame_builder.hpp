// Translates the current scene into brindle_gl's FrameDescription: one camera pass per enabled
// camera (by depth) and one draw item per material slot of every active, enabled mesh renderer.
//
// Conventions carried over: the world is left-handed and the camera's view matrix mirrors z into
// OpenGL's view space, so front faces (wound clockwise as the camera sees them in the world)
// arrive clockwise on screen. Clear flags: SolidColor and Skybox clear to the background colour
// (there is no sky), Depth clears depth only, Nothing clears nothing. A material whose shader the
// device does not have is drawn with "Standard" (logged once per name). Scenes are lit by a key
// light from above, left and behind the viewer and a weaker fill from the right, so a figure keeps
// its shape on its shadow side.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "desktop/backends/gl/frame_description.hpp"
#include "desktop/bindings/player/camera_backgrounds.hpp"
#include "desktop/bindings/player/gpu_asset_cache.hpp"
#include "platform/camera.hpp"
#include "platform/renderer.hpp"

namespace brindle::player {

class SceneFrameBuilder {
  public:
    SceneFrameBuilder(gl::GpuDevice& device, GpuAssetCache& cache, CameraBackgrounds& backgrounds)
        : device_(device), cache_(cache), backgrounds_(backgrounds) {}

    // Every enabled camera and every visible renderer of the current scene.
    void addScene(gl::FrameDescription& frame);
    // One camera only, into its own target (a scripted render()).
    void addCamera(gl::FrameDescription& frame, Camera& camera);

  private:
    gl::CameraPass passFor(Camera& camera);
    void addRenderers(gl::FrameDescription& frame);
    void addRenderer(gl::FrameDescription& frame, Renderer& renderer);
    gl::MaterialProperties propertiesOf(const Material& material);
    const std::string& shaderFor(const Material& material);

    gl::GpuDevice& device_;
    GpuAssetCache& cache_;
    CameraBackgrounds& backgrounds_;
    std::unordered_set<std::string> warnedShaders_;
    gl::MeshData skinned_;
};

}  // namespace brindle::player
