#include "app/system_classes.hpp"

#include "platform/builtin_classes.hpp"
#include "shell/register_shell.hpp"

namespace brindle {

void registerSystemClasses(ClassRegistry& registry) {
    registerBuiltinClasses(registry);
    registerShellClasses(registry);
}

void registerSystemAssetLoaders(AssetDatabase& assets, ImageCodec& codec) {
    registerBuiltinAssetLoaders(assets);
    registerTextureLoader(assets, codec);
}

}  // namespace brindle
