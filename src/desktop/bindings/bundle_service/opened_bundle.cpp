#include "desktop/bindings/bundle_service/opened_bundle.hpp"

#include "desktop/bindings/bundle_service/bundle_asset_source.hpp"
#include "desktop/bindings/bundle_service/prefab_text.hpp"
#include "platform/engine.hpp"
#include "platform/scene_file.hpp"

namespace brindle {

namespace {
std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
}  // namespace

OpenedBundle::OpenedBundle(bundle::Bundle archive, const ClassRegistry& classes, AssetDatabase& assets)
    : archive_(std::move(archive)),
      name_(archive_->name()),
      label_(archive_->label()),
      serial_(nextSerial()),
      classes_(classes),
      assets_(assets) {}

std::vector<std::string> OpenedBundle::objectNames() const {
    return archive_ ? archive_->objectNames() : std::vector<std::string>{};
}

std::string OpenedBundle::fail(std::string_view objectName, const std::string& why) const {
    return "bundle '" + label_ + "': object '" + std::string(objectName) + "': " + why;
}

LoadedObject OpenedBundle::loadObject(std::string_view objectName, Transform* parent) {
    if (!archive_) return {nullptr, fail(objectName, "the bundle is unloaded")};
    Engine* engine = Engine::currentOrNull();
    if (!engine) return {nullptr, fail(objectName, "no engine is running to build it in")};
    const bundle::BundleObject* described = archive_->manifest().findObject(objectName);
    if (!described) return {nullptr, fail(objectName, "the bundle has no such object")};
    auto text = archive_->prefabJson(objectName);
    if (!text) return {nullptr, text.error().describe()};
    std::string error;
    auto document = parsePrefabText(text.value(), error);
    if (!document) return {nullptr, fail(objectName, error)};

    BundleAssetSource source(*archive_, serial_);
    SceneFileLoader loader(classes_, assets_, source);
    LoadResult built = loader.instantiatePrefab(engine->scenes().current(), *document,
                                                label_ + "/" + described->prefab, parent);
    if (!built.ok() || built.roots.size() != 1) {
        for (GameObject* root : built.roots) destroy(root);
        return {nullptr,
                built.ok() ? fail(objectName, "the prefab must hold exactly one object") : built.errorText()};
    }
    built_.emplace_back(built.roots.front());
    return {built.roots.front(), {}};
}

void OpenedBundle::unload(bool keepLoaded) {
    archive_.reset();
    if (!keepLoaded)
        for (const Ref<GameObject>& object : built_)
            if (GameObject* alive = object.get()) destroy(alive);
    built_.clear();
}

}  // namespace brindle
