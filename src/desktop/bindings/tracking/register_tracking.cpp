#include "desktop/bindings/tracking/register_tracking.hpp"

#include "platform/camera_region_capture.hpp"
#include "platform/class_registry.hpp"

namespace brindle::tracking {

void registerTrackingClasses(ClassRegistry& registry) {
    if (!registry.find("CameraRegionCapture")) registry.add<CameraRegionCapture>("CameraRegionCapture");
}

}  // namespace brindle::tracking
