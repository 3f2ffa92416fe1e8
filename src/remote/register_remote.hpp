// Registers the remote-content components (GetTokenURL, APIGetFileSample, StoryTelling) with their tables.
// Registering again into the same registry does nothing.
#pragma once

namespace brindle {

class ClassRegistry;

void registerRemoteClasses(ClassRegistry& registry);

}  // namespace brindle
