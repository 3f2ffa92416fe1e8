/*
 * Hands the registry a function that adds CameraRegionCapture, so the class is entered through
 * addGroup() rather than directly by the caller.
 */
#include "desktop/bindings/tracking/register_tracking.hpp"

#include "platform/camera_region_capture.hpp"
#include "platform/class_registry.hpp"

namespace brindle::tracking {

namespace {
void addTrackingClasses(ClassRegistry& registry) {
    registry.add<CameraRegionCapture>("CameraRegionCapture");
}
}  // namespace

void registerTrackingClasses(ClassRegistry& registry) {
    registry.addGroup(addTrackingClasses);
}

}  // namespace brindle::tracking
