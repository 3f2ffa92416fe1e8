// Registers the model-interaction components (touch turning and zooming, the showcase) with their
// field and method tables. Registering again into the same registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerInteractionClasses(ClassRegistry& registry);

}  // namespace brindle
