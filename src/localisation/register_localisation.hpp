// Registers the localisation component classes (for now the AR scene's temporary language
// loader; the language records are plain data read from the language files).
#pragma once

#include "platform/class_registry.hpp"

namespace brindle {

void registerLocalisationClasses(ClassRegistry& registry);

}  // namespace brindle
