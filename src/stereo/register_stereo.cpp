/*
 * Passes the registry a function that adds `ARVRCamera` under its string name, instead of adding
 * the class directly.
 */
#include "stereo/register_stereo.hpp"

#include "platform/class_registry.hpp"
#include "stereo/arvr_camera.hpp"

namespace brindle {

namespace {
void addStereoClasses(ClassRegistry& registry) {
    registry.add<ARVRCamera>("ARVRCamera");
}
}  // namespace

void registerStereoClasses(ClassRegistry& registry) {
    registry.addGroup(addStereoClasses);
}

}  // namespace brindle
