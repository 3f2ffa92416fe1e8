// Everything the application's scene files may name: the engine's built-in components and
// assets, and the system's components, registered once at start.
#pragma once

#include "platform/asset_database.hpp"
#include "platform/class_registry.hpp"
#include "platform/image_codec.hpp"

namespace brindle {

void registerSystemClasses(ClassRegistry& registry);
void registerSystemAssetLoaders(AssetDatabase& assets, ImageCodec& codec);

}  // namespace brindle
