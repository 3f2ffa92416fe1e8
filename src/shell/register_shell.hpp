#pragma once

#include "platform/class_registry.hpp"

namespace brindle {

// Registers the application shell's components with their field and method tables.
void registerShellClasses(ClassRegistry& registry);

}  // namespace brindle
