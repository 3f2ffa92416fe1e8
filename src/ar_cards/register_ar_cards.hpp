// Registers the AR card scene's component classes with their field and method tables:
// MainControl, ImageTracker, menuInfo, MenuAR, AudioDesc, the clip holders (AudioClipData, Clips,
// listSound, thisClip) and the page-capture component GetUVMeshFromMarker that ImageTracker
// hands colouring pages to. Registering again into the same registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerArCardsClasses(ClassRegistry& registry);

}  // namespace brindle
