/*
 * Matches requests for new camera textures with their delivery and keeps the background material
 * up to date. rebuildTextures() raises a request count and waits; provideTexture() stores the
 * result, marks the requests done and updates the material.
 */
#include "platform/camera_region_capture.hpp"

#include "platform/class_registry.hpp"

namespace brindle {

void CameraRegionCapture::describe(ClassBuilder<CameraRegionCapture>& c) {
    // rebuildTextures() returns a Routine, which method() does not accept, so an action starts it
    // on the component.
    c.field("flipX", &CameraRegionCapture::flipX)
        .field("flipY", &CameraRegionCapture::flipY)
        .field("rotate90", &CameraRegionCapture::rotate90)
        .field("backgroundMaterial", &CameraRegionCapture::backgroundMaterial_)
        .action("RebuildTextures",
                [](CameraRegionCapture& capture) { capture.startRoutine(capture.rebuildTextures()); });
}

void CameraRegionCapture::awake() {
    // A material already set, for example by a scene file, is kept.
    if (!backgroundMaterial_) backgroundMaterial_ = makeAsset<Material>(kCameraBackgroundShader);
}

Routine CameraRegionCapture::rebuildTextures() {
    // Each call waits for its own number. If calls 1 and 2 are both waiting, one delivery sets
    // completedBuilds_ to 2 and ends both.
    const std::uint64_t request = ++requestedBuilds_;
    while (completedBuilds_ < request) co_await nextFrame();
}

void CameraRegionCapture::provideTexture(std::shared_ptr<RenderTexture> texture,
                                         CameraOrientation builtWith) {
    cameraTexture_ = std::move(texture);
    builtOrientation_ = builtWith;
    // Done before the material check, so waiting routines finish even when there is no material to
    // update.
    completedBuilds_ = requestedBuilds_;
    if (!backgroundMaterial_) return;
    backgroundMaterial_->setMainTexture(cameraTexture_);
    backgroundMaterial_->setFloat("_FlipX", builtWith.flipX ? 1.0f : 0.0f);
    backgroundMaterial_->setFloat("_FlipY", builtWith.flipY ? 1.0f : 0.0f);
    backgroundMaterial_->setFloat("_Rotate90", builtWith.rotate90 ? 1.0f : 0.0f);
}

}  // namespace brindle
