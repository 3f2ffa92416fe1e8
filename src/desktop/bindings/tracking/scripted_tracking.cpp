#include "desktop/bindings/tracking/scripted_tracking.hpp"

#include "platform/camera_image.hpp"
#include "platform/camera_region_capture.hpp"
#include "platform/image_target.hpp"
#include "platform/scene.hpp"

namespace brindle::tracking {

int findScriptedTarget(std::string_view name, const ScriptedSighting& sighting, Camera* camera) {
    if (!camera) camera = Camera::main();
    int n = 0;
    for (auto* target : findObjectsOfType<ImageTargetBehaviour>(true)) {
        if (target->databaseName() != name) continue;
        target->setAspectRatio(sighting.aspectRatio);
        if (camera)
            placeTarget(target->transform(), camera->transform(), sighting.pose, sighting.printedWidth);
        target->setTracked(true);
        ++n;
    }
    return n;
}

int loseScriptedTarget(std::string_view name) {
    return ImageTargetBehaviour::setTrackedByName(name, false);
}

int showCameraImage(const std::shared_ptr<RenderTexture>& texture, Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera || !texture) return 0;
    for (auto* capture : findObjectsOfType<CameraRegionCapture>(true))
        capture->provideTexture(texture, capture->orientation());
    int n = 0;
    for (auto* renderer : findObjectsOfType<CameraImageRenderer>(true)) {
        renderer->provideTexture(*camera, texture);
        ++n;
    }
    return n;
}

}  // namespace brindle::tracking
