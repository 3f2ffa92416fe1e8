/*
 * Hands the registry a callback that adds three components under fixed name strings; the component
 * headers are included because each add<T> names the class itself as its template argument.
 */
#include "capture/register_capture.hpp"

#include "capture/record_screen_video.hpp"
#include "capture/share_ar_menu.hpp"
#include "capture/share_coloring_ar.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
void addCaptureClasses(ClassRegistry& registry) {
    registry.add<RecordScreenVideo>("RecordScreenVideo");
    registry.add<ShareARmenu>("ShareARmenu");
    registry.add<ShareColoringAR>("ShareColoringAR");
}
}  // namespace

void registerCaptureClasses(ClassRegistry& registry) {
    registry.addGroup(addCaptureClasses);
}

}  // namespace brindle
