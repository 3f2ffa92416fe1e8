// Registers the AR card scene's component classes with their field and method tables:
// MainControl, ImageTracker, menuInfo, MenuAR, AudioDesc, the clip holders (AudioClipData, Clips,
// listSound, thisClip), with the colouring classes (register_colouring.hpp), since ImageTracker
// hands colouring pages to GetUVMeshFromMarker. Registering again into the same registry does
// nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerArCardsClasses(ClassRegistry& registry);

}  // namespace brindle
