// Registers the capture and sharing components (screenshots, screen recording) by their names.
#pragma once

namespace brindle {

class ClassRegistry;

void registerCaptureClasses(ClassRegistry& registry);

}  // namespace brindle
