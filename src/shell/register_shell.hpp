// Registers the application shell's components with their field and method tables.
// Registering again into the same registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerShellClasses(ClassRegistry& registry);

}  // namespace brindle
