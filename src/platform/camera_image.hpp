// The camera image renderer: hands the live camera picture, as a render texture that frames
// the picture exactly as the AR camera's view does, to whoever asks for it.
//
//   renderer.requestTargetTexture([&](Camera& cam, std::shared_ptr<RenderTexture> tex) { live = tex; });
//
// The handler is called at once when a texture exists, and again each time the backend makes a
// new one (a new camera size or orientation). The tracking backend calls provideTexture().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/camera.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/texture.hpp"

namespace brindle {

class CameraImageRenderer : public Component {
  public:
    using Handler = std::function<void(Camera&, std::shared_ptr<RenderTexture>)>;

    void requestTargetTexture(Handler handler);
    std::shared_ptr<RenderTexture> texture() const { return texture_; }
    Camera* camera() const { return camera_.get(); }

    // Backend side.
    void provideTexture(Camera& camera, std::shared_ptr<RenderTexture> texture);

    static void describe(ClassBuilder<CameraImageRenderer>& c);

  private:
    std::vector<Handler> handlers_;
    Ref<Camera> camera_;
    std::shared_ptr<RenderTexture> texture_;
};

}  // namespace brindle
