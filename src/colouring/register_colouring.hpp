// Registers the colouring subsystem's component classes with their field and method tables:
// the page-capture component GetUVMeshFromMarker and the render-texture helpers
// GetTextureCustomHandle, Get_CaptureOnTexture and RenderTextureCamera. Registering again into
// the same registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerColouringClasses(ClassRegistry& registry);

}  // namespace brindle
