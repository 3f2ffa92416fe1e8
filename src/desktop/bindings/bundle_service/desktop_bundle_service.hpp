// The engine's bundle service on the desktop: brindle_bundle's verified archive reader behind
// the platform's BundleService (platform/bundles.hpp).
//
//   engine.services().setBundles(std::make_unique<DesktopBundleService>(assets, classes));
//
// openUrl() downloads through WebService::current() (so "file://" and "jar:file://" URLs work
// too) and opens the bytes when they arrive; openFile() and openBytes() answer at once. Every
// archive is checked against `limits` before anything in it is used. Objects are built with the
// given class registry and asset database: audio clips, textures and meshes come through the
// loaders registered there (the AudioClip loader included), reading the bundle's entries.
// The registry and the database must outlive the service (and so the engine it is installed in)
// and every bundle it opened.
#pragma once

#include <memory>

#include "desktop/backends/bundle/bundle.hpp"
#include "platform/asset_database.hpp"
#include "platform/bundles.hpp"

namespace brindle {

class ClassRegistry;

class DesktopBundleService final : public BundleService {
  public:
    DesktopBundleService(AssetDatabase& assets, const ClassRegistry& classes,
                         bundle::BundleLimits limits = {});

    Async<BundleOpenResult> openUrl(const std::string& url,
                                    std::chrono::milliseconds timeLimit = {}) override;
    Async<BundleOpenResult> openFile(const std::string& path) override;
    Async<BundleOpenResult> openBytes(std::vector<std::uint8_t> bytes, const std::string& label) override;

  private:
    struct Context {
        AssetDatabase& assets;
        const ClassRegistry& classes;
        bundle::BundleLimits limits;
        BundleOpenResult adopt(Result<bundle::Bundle, bundle::BundleError> opened) const;
    };
    // Shared with download continuations, which may run after the call that started them.
    std::shared_ptr<const Context> context_;
};

}  // namespace brindle
