// Everything the application's scene files may name: the engine's built-in components and
// assets, and the system's components, registered at start (registering the classes again into
// the same registry does nothing).
#pragma once

#include "platform/asset_database.hpp"
#include "platform/image_codec.hpp"

namespace brindle {

class ClassRegistry;

void registerSystemClasses(ClassRegistry& registry);
void registerSystemAssetLoaders(AssetDatabase& assets, ImageCodec& codec);

}  // namespace brindle
