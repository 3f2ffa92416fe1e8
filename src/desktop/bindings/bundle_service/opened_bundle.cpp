/*
 * Keeps an opened archive and builds scene objects from its prefabs on request. loadObject() takes
 * a prefab's text from the archive, parses it, instantiates it in the engine's current scene and
 * remembers the result in built_, which unload() later uses to destroy the objects. An empty
 * archive_ is the mark of an unloaded bundle.
 */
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

// The initializers read archive_, not the parameter, which has been moved from by then; archive_
// must therefore stay declared before name_ and label_. Both are copies, so they still answer
// after unload().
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

Error OpenedBundle::fail(std::string_view objectName, const std::string& why) const {
    return Error{"bundle '" + label_ + "': object '" + std::string(objectName) + "': " + why};
}

Result<GameObject*> OpenedBundle::loadObject(std::string_view objectName, Transform* parent) {
    if (!archive_) return fail(objectName, "the bundle is unloaded");
    Engine* engine = Engine::currentOrNull();
    if (!engine) return fail(objectName, "no engine is running to build it in");
    const bundle::BundleObject* described = archive_->manifest().findObject(objectName);
    if (!described) return fail(objectName, "the bundle has no such object");
    auto text = archive_->prefabJson(objectName);
    if (!text) return Error{text.error().describe()};
    auto document = parsePrefabText(text.value());
    if (!document) return fail(objectName, document.error().message);

    // Made anew for each call, but with the same label and serial, so describe() gives the same
    // text throughout this bundle's life.
    BundleAssetSource source(*archive_, serial_);
    SceneFileLoader loader(classes_, assets_, source);
    auto built = loader.instantiatePrefab(engine->scenes().current(), document.value(),
                                          label_ + "/" + described->prefab, parent);
    if (!built) return built.error();
    // The prefab is already in the scene here, so with two or more roots each one is destroyed
    // before the error is returned.
    if (built.value().size() != 1) {
        for (GameObject* root : built.value()) destroy(root);
        return fail(objectName, "the prefab must hold exactly one object");
    }
    built_.emplace_back(built.value().front());
    return built.value().front();
}

void OpenedBundle::unload(bool keepLoaded) {
    archive_.reset();
    // With keepLoaded the objects stay in the scene but are forgotten below, so a later
    // unload(false) does not destroy them.
    if (!keepLoaded)
        for (const Ref<GameObject>& object : built_)
            if (GameObject* alive = object.get()) destroy(alive);
    built_.clear();
}

}  // namespace brindle
