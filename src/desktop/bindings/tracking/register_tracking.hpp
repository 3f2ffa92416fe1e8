// The class tables of the tracking integration's components, for scene and prefab files:
// CameraRegionCapture (fields flipX, flipY, rotate90, backgroundMaterial; action RebuildTextures).
// Call at start-up, after registerBuiltinClasses() and before scenes load; registering again into
// the same registry does nothing.
#pragma once

namespace brindle {
class ClassRegistry;
}

namespace brindle::tracking {

void registerTrackingClasses(ClassRegistry& registry);

}  // namespace brindle::tracking
