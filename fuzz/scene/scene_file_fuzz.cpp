// Scene files come from downloaded bundles: any bytes must load or give an error, never crash,
// run out of stack or throw. Loaded through the scene-file loader with the builtin classes and
// asset loaders, into a scene of a running engine, as a bundle's prefab would be.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/builtin_asset_loaders.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/engine.hpp"
#include "platform/scene_file.hpp"

namespace {

struct OneFile : brindle::AssetSource {
    std::vector<uint8_t> bytes;
    std::optional<std::vector<uint8_t>> readBytes(const std::string& path) override {
        if (path != "scene.json") return std::nullopt;
        return bytes;
    }
    std::string describe() const override { return "the fuzz input"; }
};

struct Fixture {
    brindle::Engine engine;
    brindle::ClassRegistry classes;
    brindle::AssetDatabase assets;
    OneFile source;

    Fixture() {
        brindle::registerBuiltinClasses(classes);
        brindle::registerBuiltinAssetLoaders(assets);
        engine.scenes().setBuildList({"fuzz"});
        engine.scenes().setBuilder([this](brindle::Scene& scene) {
            brindle::SceneFileLoader loader(classes, assets, source);
            (void)loader.loadSceneFile(scene, "scene.json");
            return true;
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    fixture.source.bytes.assign(data, data + size);
    // Each load replaces the last one's scene, so what an input built is destroyed with it.
    (void)fixture.engine.scenes().loadNow("fuzz");
    return 0;
}
