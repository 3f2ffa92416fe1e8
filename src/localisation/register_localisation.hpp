// Registers the localisation component classes (for now the AR scene's temporary language
// loader; the language records are plain data read from the language files). Registering again
// into the same registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerLocalisationClasses(ClassRegistry& registry);

}  // namespace brindle
