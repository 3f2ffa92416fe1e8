/*
 * Applies hand-written sightings to the scene's image targets, and a given texture to its camera
 * image components. findScriptedTarget() and loseScriptedTarget() set the found state directly,
 * while ScriptedTracker keeps one drawing rule per name between calls and also shows or hides the
 * content.
 */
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
        // Placed before setTracked(), so whatever the found state starts meets the target at its
        // new pose.
        if (camera)
            placeTarget(target->transform(), camera->transform(), sighting.pose, sighting.printedWidth);
        target->setTracked(true);
        ++n;
    }
    return n;
}

int ScriptedTracker::report(std::string_view name, Sighting sighting, const ScriptedSighting& at,
                            Camera* camera) {
    auto rule = rules_.find(name);
    // A new name starts hidden, so a first report of Predicted draws nothing. The rule advances
    // once per call, however many targets share the name.
    if (rule == rules_.end()) rule = rules_.emplace(std::string(name), DrawingRule{}).first;
    const bool drawn = rule->second.next(sighting);
    if (!camera) camera = Camera::main();
    int n = 0;
    for (auto* target : findObjectsOfType<ImageTargetBehaviour>(true)) {
        if (target->databaseName() != name) continue;
        ++n;
        target->setAspectRatio(at.aspectRatio);
        // While hidden, the target keeps the last pose it was drawn at.
        if (drawn && camera) placeTarget(target->transform(), camera->transform(), at.pose, at.printedWidth);
        target->setTracked(sighting != Sighting::Lost);
        showTargetContent(*target, drawn);
    }
    return n;
}

int loseScriptedTarget(std::string_view name) {
    return ImageTargetBehaviour::setTrackedByName(name, false);
}

int showCameraImage(const std::shared_ptr<RenderTexture>& texture, Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera || !texture) return 0;
    // Region captures get the texture too but are left out of the returned count.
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
