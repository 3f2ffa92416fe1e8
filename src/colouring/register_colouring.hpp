// Registers the colouring scene's menu and gallery classes with their field and method tables:
// GallerySave, ColoringMenu, ARColoringMenu and OpenGallery. Registering again into the same
// registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerColouringClasses(ClassRegistry& registry);

}  // namespace brindle
