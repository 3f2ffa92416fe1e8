// Registers the stereo view's classes: ARVRCamera.
#pragma once

namespace brindle {

class ClassRegistry;

void registerStereoClasses(ClassRegistry& registry);

}  // namespace brindle
