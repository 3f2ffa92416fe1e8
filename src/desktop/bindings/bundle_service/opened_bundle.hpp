// A bundle opened by the desktop bundle service: the verified archive in memory, the objects
// built from it, and the loaders that turn its prefabs into scene objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/backends/bundle/bundle.hpp"
#include "platform/asset_database.hpp"
#include "platform/bundles.hpp"
#include "platform/object.hpp"

namespace brindle {

class ClassRegistry;

class OpenedBundle final : public ContentBundle {
  public:
    // `classes` and `assets` must outlive the bundle.
    OpenedBundle(bundle::Bundle archive, const ClassRegistry& classes, AssetDatabase& assets);

    const std::string& name() const override { return name_; }
    std::vector<std::string> objectNames() const override;
    bool isLoaded() const override { return archive_.has_value(); }
    Result<GameObject*> loadObject(std::string_view objectName, Transform* parent = nullptr) override;
    void unload(bool keepLoaded) override;

  private:
    Error fail(std::string_view objectName, const std::string& why) const;

    std::optional<bundle::Bundle> archive_;
    std::string name_;
    std::string label_;
    std::uint64_t serial_;
    const ClassRegistry& classes_;
    AssetDatabase& assets_;
    std::vector<Ref<GameObject>> built_;
};

}  // namespace brindle
