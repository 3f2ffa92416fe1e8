/*
 * Keeps the latest camera texture and passes it to registered handlers, both on request and
 * whenever a new one is provided.
 */
#include "platform/camera_image.hpp"

#include "platform/class_registry.hpp"

namespace brindle {

void CameraImageRenderer::describe(ClassBuilder<CameraImageRenderer>&) {}

void CameraImageRenderer::requestTargetTexture(Handler handler) {
    if (!handler) return;
    handlers_.push_back(std::move(handler));
    if (texture_ && camera_) handlers_.back()(*camera_, texture_);
}

void CameraImageRenderer::provideTexture(Camera& camera, std::shared_ptr<RenderTexture> texture) {
    camera_ = &camera;
    texture_ = std::move(texture);
    // A handler may call requestTargetTexture(), which grows handlers_; looping over a copy keeps
    // the iteration valid.
    auto handlers = handlers_;
    for (auto& h : handlers) h(camera, texture_);
}

}  // namespace brindle
