// Registers the colouring subsystem's component classes with their field and method tables: the
// page-capture component GetUVMeshFromMarker, the render-texture helpers GetTextureCustomHandle,
// Get_CaptureOnTexture and RenderTextureCamera, and the scene's menu and galleries GallerySave,
// ColoringMenu, ARColoringMenu and OpenGallery. Registering again into the same registry does
// nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerColouringClasses(ClassRegistry& registry);

}  // namespace brindle
