#include "platform/scene_file.hpp"

#include <map>
#include <set>

#include "base/log.hpp"

namespace brindle {

namespace {

using json = nlohmann::json;

// One file's top-level objects, for resolving its paths.
struct FileScope {
    std::string file;
    std::vector<std::pair<std::string, GameObject*>> roots;  // name in the file, object
};

struct PendingFields {
    Component* component;
    const json* fields;
    std::string where;
    FileScope* scope;
};

struct PendingOverride {
    GameObject* instanceRoot;
    const json* overrides;
    std::string where;
    FileScope* scope;
};

GameObject* resolveIn(const FileScope& scope, std::string_view path) {
    if (path.rfind("@id:", 0) == 0) {
        // An object outside a copied subtree: "@id:<index>:<generation>".
        unsigned long index = 0, generation = 0;
        if (std::sscanf(std::string(path.substr(4)).c_str(), "%lu:%lu", &index, &generation) != 2)
            return nullptr;
        return dynamic_cast<GameObject*>(
            detail::resolveObject({static_cast<uint32_t>(index), static_cast<uint32_t>(generation)}));
    }
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& [name, go] : scope.roots) {
        if (name != first) continue;
        if (rest.empty()) return go;
        if (Transform* t = go->transform().find(rest)) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

// One load: builds objects first, then fills fields, so references can point forward.
class FileLoadPass : public LoadContext {
  public:
    FileLoadPass(SceneFileLoader& loader, Scene& scene) : loader_(loader), scene_(scene) {}

    // Builds the file's objects; roots() are its top objects, built even when there are errors.
    void run(const json& document, const std::string& fileName, Transform* parent) {
        FileScope* top = scopes_.emplace_back(std::make_unique<FileScope>()).get();
        top->file = fileName;
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
            errors_.push_back(fileName + ": expected an object with an \"objects\" array");
        } else {
            for (const auto& key : document.items())
                if (key.key() != "objects" && key.key() != "format" && key.key() != "version")
                    errors_.push_back(fileName + ": unknown member '" + key.key() + "'");
            for (const json& o : document["objects"]) {
                GameObject* go = buildObject(o, parent, *top, 0);
                if (go) {
                    top->roots.emplace_back(go->name(), go);
                    roots_.push_back(go);
                }
            }
        }
        applyOverridesAndFields();
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

    // The top objects, or every error of the load, one a line.
    Result<std::vector<GameObject*>> result() const {
        if (errors_.empty()) return roots_;
        std::string text;
        for (const auto& e : errors_) text += (text.empty() ? "" : "\n") + e;
        return Error{std::move(text)};
    }

    GameObject* resolveObject(std::string_view path) override {
        return current_ ? resolveIn(*current_, path) : nullptr;
    }

    Component* resolveComponent(GameObject& object, std::string_view typeName) override {
        for (auto& c : object.components()) {
            for (const ClassInfo* info = loader_.classes_.findFor(*c); info; info = info->base)
                if (info->name == typeName) return c.get();
        }
        return nullptr;
    }

    const MethodInfo* resolveMethod(const Component& target, std::string_view method) override {
        const ClassInfo* info = loader_.classes_.findFor(target);
        return info ? info->findMethod(method) : nullptr;
    }

    std::shared_ptr<Asset> loadAsset(std::type_index type, const json& value, std::string& error) override {
        AssetResult loaded = loader_.assets_.load(type, value, loader_.source_);
        if (!loaded) {
            error = loaded.error().message;
            return nullptr;
        }
        return std::move(loaded).value();
    }

    GameObject* buildObject(const json& o, Transform* parent, FileScope& scope, int depth) {
        std::string where = scope.file + ": object '" + pathHint(o, parent) + "'";
        if (!o.is_object()) {
            errors_.push_back(scope.file + ": an object must be a JSON object");
            return nullptr;
        }
        if (++objectCount_ > SceneFileLoader::kMaxObjects) {
            if (objectCount_ == SceneFileLoader::kMaxObjects + 1)
                errors_.push_back(scope.file + ": more than " + std::to_string(SceneFileLoader::kMaxObjects) +
                                  " objects");
            return nullptr;
        }
        static const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                          "position", "rotation", "scale",    "components",
                                                          "children", "prefab",   "overrides"};
        for (const auto& item : o.items())
            if (!kObjectKeys.contains(item.key()))
                errors_.push_back(where + ": unknown member '" + item.key() + "'");

        GameObject* go = nullptr;
        if (o.contains("prefab")) {
            go = buildPrefabInstance(o, parent, scope, depth, where);
            if (!go) return nullptr;
        } else {
            if (o.contains("overrides")) errors_.push_back(where + ": \"overrides\" needs a \"prefab\"");
            std::string name = o.value("name", std::string("GameObject"));
            go = &scene_.createObject(name, parent);
        }
        applyObjectMembers(*go, o, where);
        if (o.contains("components")) {
            if (!o["components"].is_array()) {
                errors_.push_back(where + ": \"components\" must be an array");
            } else {
                for (const json& c : o["components"]) addComponent(*go, c, scope, where);
            }
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) {
                errors_.push_back(where + ": \"children\" must be an array");
            } else {
                for (const json& child : o["children"]) buildObject(child, &go->transform(), scope, depth);
            }
        }
        return go;
    }

  private:
    static std::string pathHint(const json& o, Transform* parent) {
        std::string name = o.is_object() && o.contains("name") && o["name"].is_string()
                               ? o["name"].get<std::string>()
                           : o.is_object() && o.contains("prefab") && o["prefab"].is_string()
                               ? o["prefab"].get<std::string>()
                               : std::string("GameObject");
        return parent ? parent->gameObject().path() + "/" + name : name;
    }

    GameObject* buildPrefabInstance(const json& o, Transform* parent, FileScope& outer, int depth,
                                    const std::string& where) {
        if (!o["prefab"].is_string()) {
            errors_.push_back(where + ": \"prefab\" must be a path");
            return nullptr;
        }
        std::string path = o["prefab"].get<std::string>();
        if (depth >= SceneFileLoader::kMaxPrefabDepth || openPrefabs_.contains(path)) {
            errors_.push_back(where + ": prefab '" + path + "' includes itself or nests too deep");
            return nullptr;
        }
        const json* doc = prefabDocument(path, where);
        if (!doc) return nullptr;
        if (!doc->contains("objects") || !(*doc)["objects"].is_array() || (*doc)["objects"].size() != 1) {
            errors_.push_back(path + ": a prefab holds exactly one object in \"objects\"");
            return nullptr;
        }
        const json& rootJson = (*doc)["objects"][0];
        auto& scope = *scopes_.emplace_back(std::make_unique<FileScope>());
        scope.file = path;
        openPrefabs_.insert(path);
        GameObject* root = buildObject(rootJson, parent, scope, depth + 1);
        openPrefabs_.erase(path);
        if (!root) return nullptr;
        scope.roots.emplace_back(rootJson.value("name", std::string("GameObject")), root);
        if (o.contains("overrides")) overrides_.push_back({root, &o["overrides"], where, &outer});
        return root;
    }

    const json* prefabDocument(const std::string& path, const std::string& where) {
        auto it = prefabDocs_.find(path);
        if (it != prefabDocs_.end()) return &it->second;
        auto bytes = loader_.source_.readBytes(path);
        if (!bytes) {
            errors_.push_back(where + ": prefab '" + path + "' not found in " + loader_.source_.describe());
            return nullptr;
        }
        json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (doc.is_discarded()) {
            errors_.push_back(path + ": not valid JSON");
            return nullptr;
        }
        return &prefabDocs_.emplace(path, std::move(doc)).first->second;
    }

    void applyObjectMembers(GameObject& go, const json& o, const std::string& where) {
        if (o.contains("name")) {
            if (o["name"].is_string()) {
                go.setName(o["name"].get<std::string>());
            } else {
                errors_.push_back(where + ": \"name\" must be a string");
            }
        }
        if (o.contains("tag")) {
            if (o["tag"].is_string()) {
                go.setTag(o["tag"].get<std::string>());
            } else {
                errors_.push_back(where + ": \"tag\" must be a string");
            }
        }
        if (o.contains("layer")) {
            if (o["layer"].is_number_integer() && o["layer"].get<int>() >= 0 && o["layer"].get<int>() < 32) {
                go.setLayer(o["layer"].get<int>());
            } else {
                errors_.push_back(where + ": \"layer\" must be a whole number from 0 to 31");
            }
        }
        if (o.contains("active")) {
            if (o["active"].is_boolean()) {
                go.setActive(o["active"].get<bool>());
            } else {
                errors_.push_back(where + ": \"active\" must be true or false");
            }
        }
        Transform& t = go.transform();
        auto readVec = [&](const char* key, auto apply) {
            if (!o.contains(key)) return;
            Vec3 v;
            std::string err = FieldCodec<Vec3>::read(o[key], v, *this);
            if (!err.empty()) {
                errors_.push_back(where + ": \"" + key + "\": " + err);
            } else {
                apply(v);
            }
        };
        readVec("position", [&](Vec3 v) { t.setLocalPosition(v); });
        readVec("rotation", [&](Vec3 v) { t.setLocalEulerAngles(v); });
        readVec("scale", [&](Vec3 v) { t.setLocalScale(v); });
    }

    void addComponent(GameObject& go, const json& c, FileScope& scope, const std::string& where) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            errors_.push_back(where + ": a component needs a \"type\"");
            return;
        }
        std::string type = c["type"].get<std::string>();
        std::string at = where + ": component '" + type + "'";
        for (const auto& item : c.items())
            if (item.key() != "type" && item.key() != "enabled" && item.key() != "fields")
                errors_.push_back(at + ": unknown member '" + item.key() + "'");
        const ClassInfo* info = loader_.classes_.find(type);
        if (!info || !info->create) {
            errors_.push_back(at + ": unknown component class");
            return;
        }
        Component& comp = go.addComponent(info->create());
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                comp.setEnabled(c["enabled"].get<bool>());
            } else {
                errors_.push_back(at + ": \"enabled\" must be true or false");
            }
        }
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) {
                errors_.push_back(at + ": \"fields\" must be an object");
            } else {
                fields_.push_back({&comp, &c["fields"], at, &scope});
            }
        }
    }

    void applyFields(Component& comp, const json& fields, const std::string& at, FileScope& scope) {
        const ClassInfo* info = loader_.classes_.findFor(comp);
        current_ = &scope;
        for (const auto& item : fields.items()) {
            const FieldInfo* f = info ? info->findField(item.key()) : nullptr;
            if (!f) {
                errors_.push_back(at + ": unknown field '" + item.key() + "'");
                continue;
            }
            std::string err = f->read(comp, item.value(), *this);
            if (!err.empty()) errors_.push_back(at + ": field '" + item.key() + "': " + err);
        }
        current_ = nullptr;
    }

    void applyOverridesAndFields() {
        // Prefab contents first, then the instance's overrides, so overrides win.
        for (auto& p : fields_) applyFields(*p.component, *p.fields, p.where, *p.scope);
        for (auto& o : overrides_) {
            if (!o.overrides->is_array()) {
                errors_.push_back(o.where + ": \"overrides\" must be an array");
                continue;
            }
            for (const json& ov : *o.overrides) {
                if (!ov.is_object() || !ov.contains("type") || !ov["type"].is_string() ||
                    !ov.contains("fields") || !ov["fields"].is_object()) {
                    errors_.push_back(
                        o.where + ": an override needs \"type\" and \"fields\" (and may name a \"path\")");
                    continue;
                }
                std::string path = ov.value("path", std::string());
                Transform* t =
                    path.empty() ? &o.instanceRoot->transform() : o.instanceRoot->transform().find(path);
                if (!t) {
                    errors_.push_back(o.where + ": override path '" + path + "' is not in the prefab");
                    continue;
                }
                std::string type = ov["type"].get<std::string>();
                Component* c = resolveComponent(t->gameObject(), type);
                if (!c) {
                    errors_.push_back(o.where + ": override: '" + path + "' has no component '" + type + "'");
                    continue;
                }
                applyFields(*c, ov["fields"], o.where + ": override '" + path + "' " + type, *o.scope);
            }
        }
    }

    SceneFileLoader& loader_;
    Scene& scene_;
    std::vector<std::unique_ptr<FileScope>> scopes_;
    std::vector<PendingFields> fields_;
    std::vector<PendingOverride> overrides_;
    std::vector<GameObject*> roots_;
    std::vector<std::string> errors_;
    std::map<std::string, json> prefabDocs_;
    std::set<std::string> openPrefabs_;
    FileScope* current_ = nullptr;
    size_t objectCount_ = 0;
};

Result<std::vector<GameObject*>> SceneFileLoader::loadScene(Scene& scene, const nlohmann::json& document,
                                                            const std::string& fileName) {
    FileLoadPass pass(*this, scene);
    pass.run(document, fileName, nullptr);
    return pass.result();
}

Result<std::vector<GameObject*>> SceneFileLoader::loadSceneFile(Scene& scene, const std::string& path) {
    auto bytes = source_.readBytes(path);
    if (!bytes) return Error{path + ": scene file not found in " + source_.describe()};
    json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded()) return Error{path + ": not valid JSON"};
    return loadScene(scene, doc, path);
}

Result<std::vector<GameObject*>> SceneFileLoader::instantiatePrefab(Scene& scene,
                                                                    const nlohmann::json& document,
                                                                    const std::string& fileName,
                                                                    Transform* parent) {
    bool wasBuilding = scene.building();
    scene.beginBuilding();
    FileLoadPass pass(*this, scene);
    pass.run(document, fileName, parent);
    if (!wasBuilding) {
        scene.endBuilding();
        for (GameObject* root : pass.roots()) scene.activateSubtree(*root);
    }
    Result<std::vector<GameObject*>> built = pass.result();
    if (!built)
        for (GameObject* root : pass.roots()) destroy(root);
    return built;
}

// ---- Saving -----------------------------------------------------------------------------------

namespace {

class SubtreeSaveContext : public SaveContext {
  public:
    SubtreeSaveContext(const ClassRegistry& classes, const GameObject& root, SaveMode mode)
        : classes_(classes), root_(root), mode_(mode) {}

    json objectRef(const GameObject* object) override {
        if (!object) return nullptr;
        if (object->transform().isChildOf(root_.transform())) {
            // Path from the subtree's top object, which the copy answers to by its old name.
            std::string rel;
            for (const Transform* t = &object->transform(); t != &root_.transform(); t = t->parent())
                rel = "/" + t->gameObject().name() + rel;
            return root_.name() + rel;
        }
        if (mode_ == SaveMode::Copy)
            return "@id:" + std::to_string(object->id().index) + ":" +
                   std::to_string(object->id().generation);
        return object->path();
    }

    json assetRef(const std::shared_ptr<Asset>& asset) override {
        if (!asset) return nullptr;
        if (mode_ == SaveMode::Readable && !asset->sourcePath().empty()) return asset->sourcePath();
        registerLiveAsset(asset);
        return "@asset:" + std::to_string(asset->assetId());
    }

    std::string componentTypeName(const Component& c) override {
        const ClassInfo* info = classes_.findFor(c);
        return info ? info->name : c.typeName();
    }

    const ClassRegistry& classes() const { return classes_; }

  private:
    const ClassRegistry& classes_;
    const GameObject& root_;
    SaveMode mode_;
};

json saveNode(const GameObject& go, SubtreeSaveContext& ctx) {
    json o;
    const Transform& t = go.transform();
    o["name"] = go.name();
    if (go.tag() != "Untagged") o["tag"] = go.tag();
    if (go.layer() != 0) o["layer"] = go.layer();
    o["active"] = go.activeSelf();
    o["position"] = FieldCodec<Vec3>::write(t.localPosition(), ctx);
    o["rotation"] = FieldCodec<Vec3>::write(t.localEulerAngles(), ctx);
    o["scale"] = FieldCodec<Vec3>::write(t.localScale(), ctx);
    json comps = json::array();
    for (auto& c : go.components()) {
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const ClassInfo* info = ctx.classes().findFor(*c);
        json cj{{"type", info ? info->name : c->typeName()}, {"enabled", c->enabled()}};
        json fields = json::object();
        for (const ClassInfo* i = info; i; i = i->base)
            for (const FieldInfo& f : i->fields)
                if (!fields.contains(f.name)) fields[f.name] = f.write(*c, ctx);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) o["components"] = std::move(comps);
    json children = json::array();
    for (const Transform* child : t.children()) children.push_back(saveNode(child->gameObject(), ctx));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

}  // namespace

nlohmann::json saveObject(const ClassRegistry& classes, const GameObject& root, SaveMode mode) {
    SubtreeSaveContext ctx(classes, root, mode);
    return saveNode(root, ctx);
}

GameObject* instantiate(const ClassRegistry& classes, const GameObject& original, Transform* parent) {
    json doc{{"objects", json::array({saveObject(classes, original, SaveMode::Copy)})}};
    Scene& scene = original.scene();
    // Copies refer to assets by id; no files are read.
    struct NoFiles : AssetSource {
        std::optional<std::vector<uint8_t>> readBytes(const std::string&) override { return std::nullopt; }
        std::string describe() const override { return "a copy"; }
    } noFiles;
    static AssetDatabase copyAssets;
    SceneFileLoader loader(classes, copyAssets, noFiles);
    auto copy = loader.instantiatePrefab(scene, doc, "copy of '" + original.path() + "'", parent);
    if (!copy) {
        logError(copy.error().message);
        return nullptr;
    }
    return copy.value().empty() ? nullptr : copy.value().front();
}

}  // namespace brindle
