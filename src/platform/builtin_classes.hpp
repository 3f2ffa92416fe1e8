// The class tables of the engine's own components, for scene and prefab files.
//
// registerBuiltinClasses() adds every component class of the object model (cameras, renderers,
// colliders, audio, animation, interface widgets) with the fields a scene file may set; call it
// at start-up, before scenes load (registering again into the same registry does nothing).
// Each class's fields are listed by its describe().
#pragma once

namespace brindle {

class ClassRegistry;

void registerBuiltinClasses(ClassRegistry& registry);

}  // namespace brindle
