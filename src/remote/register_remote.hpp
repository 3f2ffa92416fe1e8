#pragma once

#include "platform/class_registry.hpp"

namespace brindle {

// Registers the remote-content components (GetTokenURL, APIGetFileSample) with their tables.
void registerRemoteClasses(ClassRegistry& registry);

}  // namespace brindle
