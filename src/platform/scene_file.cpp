/*
 * Builds scene objects from JSON and writes object trees back to the same form. A load has two
 * stages: buildTree makes the objects and components and queues their fields and prefab overrides,
 * then applyOverridesAndFields fills those in, when references can be resolved. Queued entries
 * point into the JSON documents, which must therefore outlive the pass. Errors in the content are
 * collected, so one load can report many of them. instantiate joins both halves by saving a tree
 * to a document in memory and loading that as a prefab.
 */
#include "platform/scene_file.hpp"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/json/json_parse.hpp"
#include "base/log.hpp"

namespace brindle {

namespace {

using json = nlohmann::json;

// A scene file is a few megabytes at most; its nesting is two levels per object (the object and
// its "children") and a few for a field's value.
constexpr JsonLimits kSceneLimits{.maxBytes = size_t{64} << 20,
                                  .maxDepth = 2 * static_cast<int>(SceneFileLoader::kMaxObjectDepth) + 16};

// One file's top-level objects, for resolving its paths.
struct FileScope {
    // Path or label of the file, used to start its error messages.
    std::string file;
    std::vector<std::pair<std::string, GameObject*>> roots;  // name in the file, object
};

// The name an object is written with, before it is built.
std::string nameHint(const json& o) {
    // Each type is tested before get(), which would throw on a mismatch. An object with only a
    // "prefab" member is known by that path until it has a real name.
    if (o.is_object() && o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
    if (o.is_object() && o.contains("prefab") && o["prefab"].is_string())
        return o["prefab"].get<std::string>();
    return "GameObject";
}

// Where an object is written, to name it in an error. The text is made only when there is an
// error: a path is as long as the tree is deep, and one per object would be quadratic.
struct ObjectSite {
    // These pointers are borrowed, so a site is usable only while the scope, the document and the
    // parent object exist. A null parent means the object goes at the scene's root.
    const FileScope* scope;
    const json* object;
    const Transform* parent;

    std::string where() const {
        std::string name = nameHint(*object);
        // In "level.json", an object "Door" under a parent whose path() is "Room" gives
        // "level.json: object 'Room/Door'".
        return scope->file + ": object '" + (parent ? parent->gameObject().path() + "/" + name : name) + "'";
    }
};

// A component's field values, held back until all objects of the load exist. fields points into
// the loaded document or a cached prefab document, and scope is the file whose objects the values
// may name.
struct PendingFields {
    Component* component;
    const json* fields;
    ObjectSite site;
    std::string at;  // after the site: ": component 'Camera'"
    FileScope* scope;
};

// The changes an instance makes to its prefab's components. The scope is that of the file holding
// the instance, not of the prefab, so references in an override are looked up among the outer
// file's objects.
struct PendingOverride {
    GameObject* instanceRoot;
    const json* overrides;
    ObjectSite site;
    FileScope* scope;
};

GameObject* resolveIn(const FileScope& scope, std::string_view path) {
    if (path.rfind("@id:", 0) == 0) {
        // An object outside a copied subtree: "@id:<index>:<generation>".
        unsigned long index = 0, generation = 0;
        // sscanf needs a terminated string, which a view does not promise, hence the copy.
        // "@id:12:3" gives index 12 and generation 3; with either number absent the reference
        // resolves to nothing.
        if (std::sscanf(std::string(path.substr(4)).c_str(), "%lu:%lu", &index, &generation) != 2)
            return nullptr;
        // An id that belongs to something other than a game object also comes back as null.
        return dynamic_cast<GameObject*>(
            detail::resolveObject({static_cast<uint32_t>(index), static_cast<uint32_t>(generation)}));
    }
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Top objects may share a name. For "Door/Handle", a first "Door" without a "Handle" is passed
    // over and the next "Door" is tried.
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
        // Scopes are allocated one by one because sites and queued entries keep pointers to them,
        // and scopes_ grows with each prefab instance.
        FileScope* top = scopes_.emplace_back(std::make_unique<FileScope>()).get();
        top->file = fileName;
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
            fail(fileName + ": expected an object with an \"objects\" array");
        } else {
            for (const auto& key : document.items())
                if (key.key() != "objects" && key.key() != "format" && key.key() != "version")
                    fail(fileName + ": unknown member '" + key.key() + "'");
            for (const json& o : document["objects"]) {
                GameObject* go = buildTree(o, parent, *top, 0, 0);
                if (go) {
                    // The name is taken after the object is built, so it is the one the file gave
                    // it. References from this file's fields match against it.
                    top->roots.emplace_back(go->name(), go);
                    roots_.push_back(go);
                }
            }
        }
        // Runs even when objects above failed, so that errors in the fields of the others are
        // reported by the same load.
        applyOverridesAndFields();
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

    // The top objects, or the errors of the load, one a line (the first kMaxErrors of them).
    Result<std::vector<GameObject*>> result() const {
        if (errors_.empty()) return roots_;
        std::string text;
        for (const auto& e : errors_) text += (text.empty() ? "" : "\n") + e;
        if (moreErrors_ > 0) text += "\n... and " + std::to_string(moreErrors_) + " more errors";
        return Error{std::move(text)};
    }

    // An error the run loop caught: the library's message names no place, the site does.
    void failInside(const std::string& fileName, const std::exception& e) {
        // When an exception leaves buildTree, the line that restores building_ is skipped, so it
        // still holds the innermost object being built. In the field stage it is empty, and the
        // file name is used instead.
        fail((building_ ? building_->where() : fileName) + ": " + e.what());
    }

    GameObject* resolveObject(std::string_view path) override {
        // current_ is set only while applyFields runs. It picks the file whose names count, so
        // equal paths in two prefabs lead to different objects.
        return current_ ? resolveIn(*current_, path) : nullptr;
    }

    Component* resolveComponent(GameObject& object, std::string_view typeName) override {
        for (auto& c : object.components()) {
            // Climbs from the component's own class through its bases, so the name of a base class
            // also finds a derived component. When several match, the first in component order is
            // returned.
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

    // Builds an object and its children, with a stack instead of a call per level: a file may
    // nest as deep as kMaxObjectDepth. Objects are made parent first, siblings in file order.
    GameObject* buildTree(const json& o, Transform* parent, FileScope& scope, int prefabDepth,
                          size_t objectDepth) {
        struct Pending {
            const json* object;
            Transform* parent;
            size_t depth;
        };
        GameObject* top = nullptr;
        // objectDepth counts the levels above o, so a file's top object, called with 0, has depth
        // 1.
        std::vector<Pending> stack{{&o, parent, objectDepth + 1}};
        while (!stack.empty()) {
            Pending p = stack.back();
            stack.pop_back();
            ObjectSite site{&scope, p.object, p.parent};
            // buildOne can come back into buildTree through a prefab, which sets building_ for its
            // own objects. The outer site is kept here and put back afterwards.
            std::optional<ObjectSite> outer = std::exchange(building_, site);
            GameObject* go = buildOne(*p.object, p.parent, scope, prefabDepth, p.depth, site);
            building_ = outer;
            if (p.object == &o) top = go;
            // An object that could not be built takes its children with it, as they would have no
            // parent.
            if (!go || !p.object->contains("children")) continue;
            const json& children = (*p.object)["children"];
            if (!children.is_array()) {
                // A bad "children" member costs only the children; the object itself stays in the
                // tree.
                fail(site, ": \"children\" must be an array");
            } else if (!children.empty() && p.depth >= SceneFileLoader::kMaxObjectDepth) {
                fail(site, ": children nest deeper than " + std::to_string(SceneFileLoader::kMaxObjectDepth) +
                               " objects");
            } else {
                // Pushed last to first, so the first child is popped next and its whole subtree is
                // built before the second child.
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    stack.push_back({&*it, &go->transform(), p.depth + 1});
            }
        }
        return top;
    }

  private:
    // One object with its members and components, not its children.
    GameObject* buildOne(const json& o, Transform* parent, FileScope& scope, int prefabDepth, size_t depth,
                         const ObjectSite& site) {
        if (!o.is_object()) {
            fail(scope.file + ": an object must be a JSON object");
            return nullptr;
        }
        // Counts over the whole load, prefab contents included. An instance entry and its prefab's
        // top object each count, so an instance of a one-object prefab uses 2. The error is raised
        // just once, at kMaxObjects + 1; later objects are dropped without another message.
        if (++objectCount_ > SceneFileLoader::kMaxObjects) {
            if (objectCount_ == SceneFileLoader::kMaxObjects + 1)
                fail(scope.file + ": more than " + std::to_string(SceneFileLoader::kMaxObjects) + " objects");
            return nullptr;
        }
        static const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                          "position", "rotation", "scale",    "components",
                                                          "children", "prefab",   "overrides"};
        for (const auto& item : o.items())
            if (!kObjectKeys.contains(item.key())) fail(site, ": unknown member '" + item.key() + "'");

        GameObject* go = nullptr;
        if (o.contains("prefab")) {
            go = buildPrefabInstance(o, parent, scope, prefabDepth, depth, site);
            if (!go) return nullptr;
        } else {
            if (o.contains("overrides")) fail(site, ": \"overrides\" needs a \"prefab\"");
            go = &scene_.createObject("GameObject", parent);
        }
        // Follows the building of the prefab, so members written on the instance replace those of
        // the prefab's top object. Likewise, "components" on an instance adds to the prefab's
        // components.
        applyObjectMembers(*go, o, site);
        if (o.contains("components")) {
            if (!o["components"].is_array()) {
                fail(site, ": \"components\" must be an array");
            } else {
                for (const json& c : o["components"]) addComponent(*go, c, scope, site);
            }
        }
        return go;
    }

    bool reporting() const { return errors_.size() < SceneFileLoader::kMaxErrors; }

    // Beyond kMaxErrors only the count grows, which bounds the size of the error text however
    // broken the file is.
    void fail(std::string message) {
        if (reporting()) {
            errors_.push_back(std::move(message));
        } else {
            ++moreErrors_;
        }
    }

    void fail(const ObjectSite& site, const std::string& what) {
        if (reporting()) {
            errors_.push_back(site.where() + what);
        } else {
            ++moreErrors_;
        }
    }

    // A prefab's object tree; prefabs nest at most kMaxPrefabDepth deep, so this recursion is bounded.
    GameObject* buildPrefabInstance(const json& o, Transform* parent, FileScope& outer, int prefabDepth,
                                    size_t objectDepth, const ObjectSite& site) {
        if (!o["prefab"].is_string()) {
            fail(site, ": \"prefab\" must be a path");
            return nullptr;
        }
        std::string path = o["prefab"].get<std::string>();
        // Two separate limits: openPrefabs_ stops a cycle, such as a.json holding b.json holding
        // a.json, at the second a.json, while the depth test stops a long chain in which no path
        // repeats.
        if (prefabDepth >= SceneFileLoader::kMaxPrefabDepth || openPrefabs_.contains(path)) {
            fail(site, ": prefab '" + path + "' includes itself or nests too deep");
            return nullptr;
        }
        const json* doc = prefabDocument(path, site);
        if (!doc) return nullptr;
        if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array() ||
            (*doc)["objects"].size() != 1) {
            fail(path + ": a prefab holds exactly one object in \"objects\"");
            return nullptr;
        }
        const json& rootJson = (*doc)["objects"][0];
        auto& scope = *scopes_.emplace_back(std::make_unique<FileScope>());
        scope.file = path;
        // The set holds just the chain of prefabs now being built. Because the path is removed
        // afterwards, the same prefab can be used again by a sibling.
        openPrefabs_.insert(path);
        // The prefab's top object takes the place of the instance, so it must get the same depth:
        // for an instance at depth 3 this passes 2, and buildTree adds 1 again.
        GameObject* root = buildTree(rootJson, parent, scope, prefabDepth + 1, objectDepth - 1);
        openPrefabs_.erase(path);
        if (!root) return nullptr;
        // Recorded under the name in the prefab file, because the instance may rename the object.
        // If "Door" is placed as "FrontDoor", a field in the prefab that refers to "Door/Handle"
        // still resolves.
        scope.roots.emplace_back(nameHint(rootJson), root);
        // Queued after the prefab's tree is built, so overrides of instances nested inside it come
        // earlier in the list. The outer instance's values are applied later and win.
        if (o.contains("overrides")) overrides_.push_back({root, &o["overrides"], site, &outer});
        return root;
    }

    const json* prefabDocument(const std::string& path, const ObjectSite& site) {
        // Each prefab is parsed once per load. The pointers handed out stay valid as more are
        // added, because a std::map does not move its elements; queued fields rely on that.
        // Failures are not stored, so each use of a missing prefab is reported.
        auto it = prefabDocs_.find(path);
        if (it != prefabDocs_.end()) return &it->second;
        auto bytes = loader_.source_.readBytes(path);
        if (!bytes) {
            fail(site, ": prefab '" + path + "' not found in " + loader_.source_.describe());
            return nullptr;
        }
        Result<json> doc =
            parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      kSceneLimits, path);
        if (!doc) {
            fail(doc.error().message);
            return nullptr;
        }
        return &prefabDocs_.emplace(path, std::move(doc).value()).first->second;
    }

    // Each member is optional. An absent one leaves the object's value alone, which is how an
    // instance keeps its prefab's settings, and a wrong one is reported without stopping the
    // others.
    void applyObjectMembers(GameObject& go, const json& o, const ObjectSite& site) {
        if (o.contains("name")) {
            if (o["name"].is_string()) {
                go.setName(o["name"].get<std::string>());
            } else {
                fail(site, ": \"name\" must be a string");
            }
        }
        if (o.contains("tag")) {
            if (o["tag"].is_string()) {
                go.setTag(o["tag"].get<std::string>());
            } else {
                fail(site, ": \"tag\" must be a string");
            }
        }
        if (o.contains("layer")) {
            std::optional<int64_t> layer = wholeNumber(o["layer"]);
            if (layer && *layer >= 0 && *layer < 32) {
                go.setLayer(static_cast<int>(*layer));
            } else {
                fail(site, ": \"layer\" must be a whole number from 0 to 31");
            }
        }
        if (o.contains("active")) {
            if (o["active"].is_boolean()) {
                go.setActive(o["active"].get<bool>());
            } else {
                fail(site, ": \"active\" must be true or false");
            }
        }
        Transform& t = go.transform();
        auto readVec = [&](const char* key, auto apply) {
            if (!o.contains(key)) return;
            Vec3 v;
            // An empty string means success. The vector is applied only then, so a failed read
            // does not leave a half-read value on the object.
            std::string err = FieldCodec<Vec3>::read(o[key], v, *this);
            if (!err.empty()) {
                fail(site, ": \"" + std::string(key) + "\": " + err);
            } else {
                apply(v);
            }
        };
        readVec("position", [&](Vec3 v) { t.setLocalPosition(v); });
        readVec("rotation", [&](Vec3 v) { t.setLocalEulerAngles(v); });
        readVec("scale", [&](Vec3 v) { t.setLocalScale(v); });
    }

    void addComponent(GameObject& go, const json& c, FileScope& scope, const ObjectSite& site) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            fail(site, ": a component needs a \"type\"");
            return;
        }
        std::string type = c["type"].get<std::string>();
        std::string at = ": component '" + type + "'";
        for (const auto& item : c.items())
            if (item.key() != "type" && item.key() != "enabled" && item.key() != "fields")
                fail(site, at + ": unknown member '" + item.key() + "'");
        const ClassInfo* info = loader_.classes_.find(type);
        // A registered class can lack a create function; it cannot be placed from a file and is
        // reported like an unknown one.
        if (!info || !info->create) {
            fail(site, at + ": unknown component class");
            return;
        }
        Component& comp = go.addComponent(info->create());
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                comp.setEnabled(c["enabled"].get<bool>());
            } else {
                fail(site, at + ": \"enabled\" must be true or false");
            }
        }
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) {
                fail(site, at + ": \"fields\" must be an object");
            } else {
                // Only queued, because a value may refer to an object further down the file.
                // Unlike the fields, "enabled" needs no other object and is set at once.
                fields_.push_back({&comp, &c["fields"], site, at, &scope});
            }
        }
    }

    void applyFields(Component& comp, const json& fields, const ObjectSite& site, const std::string& at,
                     FileScope& scope) {
        const ClassInfo* info = loader_.classes_.findFor(comp);
        // Makes resolveObject look in this scope for the reads below. It is cleared at the end, so
        // lookups outside a field read find nothing.
        current_ = &scope;
        for (const auto& item : fields.items()) {
            const FieldInfo* f = info ? info->findField(item.key()) : nullptr;
            if (!f) {
                fail(site, at + ": unknown field '" + item.key() + "'");
                continue;
            }
            std::string err = f->read(comp, item.value(), *this);
            // A field that fails does not stop the rest, so one pass can report every bad field of
            // the component.
            if (!err.empty()) fail(site, at + ": field '" + item.key() + "': " + err);
        }
        current_ = nullptr;
    }

    void applyOverridesAndFields() {
        // Prefab contents first, then the instance's overrides, so overrides win.
        for (auto& p : fields_) applyFields(*p.component, *p.fields, p.site, p.at, *p.scope);
        // Goes in queue order, so when two entries set the same field, the later one stands.
        for (auto& o : overrides_) {
            if (!o.overrides->is_array()) {
                fail(o.site, ": \"overrides\" must be an array");
                continue;
            }
            for (const json& ov : *o.overrides) {
                // These tests must come first: value() below throws when "path" is present but not
                // a string.
                if (!ov.is_object() || !ov.contains("type") || !ov["type"].is_string() ||
                    !ov.contains("fields") || !ov["fields"].is_object() ||
                    (ov.contains("path") && !ov["path"].is_string())) {
                    fail(o.site, ": an override needs \"type\" and \"fields\" (and may name a \"path\")");
                    continue;
                }
                std::string path = ov.value("path", std::string());
                // Without a path the override is for the instance's top object; otherwise the path
                // starts below it, so it does not include that object's name.
                Transform* t =
                    path.empty() ? &o.instanceRoot->transform() : o.instanceRoot->transform().find(path);
                if (!t) {
                    fail(o.site, ": override path '" + path + "' is not in the prefab");
                    continue;
                }
                std::string type = ov["type"].get<std::string>();
                // Base class names work here too. If the object has two components of the type,
                // the first one gets the values.
                Component* c = resolveComponent(t->gameObject(), type);
                if (!c) {
                    fail(o.site, ": override: '" + path + "' has no component '" + type + "'");
                    continue;
                }
                applyFields(*c, ov["fields"], o.site, ": override '" + path + "' " + type, *o.scope);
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
    std::optional<ObjectSite> building_;  // the object being built, for failInside()
    size_t objectCount_ = 0;
    size_t moreErrors_ = 0;
};

namespace {

// The checks above read every member by its type first; this is the guard for one they missed,
// so that a library exception never leaves the loader.
void runPass(FileLoadPass& pass, const json& document, const std::string& fileName, Transform* parent) {
    // Errors gathered before the exception are kept, and the caught one joins them, so result()
    // reports them together.
    try {
        pass.run(document, fileName, parent);
    } catch (const json::exception& e) {
        pass.failInside(fileName, e);
    }
}

}  // namespace

Result<std::vector<GameObject*>> SceneFileLoader::loadScene(Scene& scene, const nlohmann::json& document,
                                                            const std::string& fileName) {
    // The scene's building state is left as it is, unlike in instantiatePrefab. A caller that
    // wants the awake hooks held back until fields are filled brackets this call with
    // beginBuilding() and activateLoaded().
    FileLoadPass pass(*this, scene);
    runPass(pass, document, fileName, nullptr);
    return pass.result();
}

Result<std::vector<GameObject*>> SceneFileLoader::loadSceneFile(Scene& scene, const std::string& path) {
    auto bytes = source_.readBytes(path);
    if (!bytes) return Error{path + ": scene file not found in " + source_.describe()};
    Result<json> doc = parseJson(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), kSceneLimits, path);
    if (!doc) return doc.error();
    // The parsed document lives only in this function. That is long enough, since the pass holding
    // pointers into it ends within loadScene.
    return loadScene(scene, doc.value(), path);
}

Result<std::vector<GameObject*>> SceneFileLoader::instantiatePrefab(Scene& scene,
                                                                    const nlohmann::json& document,
                                                                    const std::string& fileName,
                                                                    Transform* parent) {
    // If the scene is already being built, its builder activates the objects later, so this call
    // must neither end that state nor wake anything.
    bool wasBuilding = scene.building();
    scene.beginBuilding();
    FileLoadPass pass(*this, scene);
    runPass(pass, document, fileName, parent);
    if (!wasBuilding) {
        scene.endBuilding();
        // Waking waits until run() has filled the fields, so that hooks do not see references that
        // are still unset.
        for (GameObject* root : pass.roots()) scene.activateSubtree(*root);
    }
    Result<std::vector<GameObject*>> built = pass.result();
    // The caller gets only the error text and could not reach the objects that were made, so they
    // are destroyed here.
    if (!built)
        for (GameObject* root : pass.roots()) destroy(root);
    return built;
}

// ---- Saving -----------------------------------------------------------------------------------

namespace {

// Turns references into strings that a load can resolve again. The form depends on whether the
// target lies inside the saved tree and, outside it, on the mode.
class SubtreeSaveContext : public SaveContext {
  public:
    SubtreeSaveContext(const ClassRegistry& classes, const GameObject& root, SaveMode mode)
        : classes_(classes), root_(root), mode_(mode) {}

    json objectRef(const GameObject* object) override {
        if (!object) return nullptr;
        if (object->transform().isChildOf(root_.transform())) {
            // Path from the subtree's top object, which the copy answers to by its old name.
            std::string rel;
            // Climbs from the object to the top and puts each name in front. Under the top object
            // "Door", a "Handle" inside "Frame" gives "/Handle", then "/Frame/Handle", and the
            // result is "Door/Frame/Handle".
            for (const Transform* t = &object->transform(); t != &root_.transform(); t = t->parent())
                rel = "/" + t->gameObject().name() + rel;
            return root_.name() + rel;
        }
        // A name path could match a different object of the same name, whereas an id names exactly
        // this one. Ids have meaning only in the running program, so the other mode writes the
        // path.
        if (mode_ == SaveMode::Copy)
            return "@id:" + std::to_string(object->id().index) + ":" +
                   std::to_string(object->id().generation);
        return object->path();
    }

    json assetRef(const std::shared_ptr<Asset>& asset) override {
        if (!asset) return nullptr;
        if (mode_ == SaveMode::Readable && !asset->sourcePath().empty()) return asset->sourcePath();
        // The text carries only an id, so the asset is registered for the load to find it by. An
        // asset without a source path takes this route in either mode.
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

// One object without its children.
json saveNode(const GameObject& go, SubtreeSaveContext& ctx) {
    json o;
    const Transform& t = go.transform();
    o["name"] = go.name();
    // An "Untagged" tag and layer 0 are left out, and a load then leaves the new object's own
    // values in place.
    if (go.tag() != "Untagged") o["tag"] = go.tag();
    if (go.layer() != 0) o["layer"] = go.layer();
    o["active"] = go.activeSelf();
    o["position"] = FieldCodec<Vec3>::write(t.localPosition(), ctx);
    o["rotation"] = FieldCodec<Vec3>::write(t.localEulerAngles(), ctx);
    o["scale"] = FieldCodec<Vec3>::write(t.localScale(), ctx);
    json comps = json::array();
    for (auto& c : go.components()) {
        // Every object gets its transform on creation, and its values are already written above as
        // position, rotation and scale.
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const ClassInfo* info = ctx.classes().findFor(*c);
        json cj{{"type", info ? info->name : c->typeName()}, {"enabled", c->enabled()}};
        json fields = json::object();
        // Starts at the component's own class and climbs to its bases. A field name already
        // written is skipped, so where a derived class and a base share a name, the derived one is
        // saved.
        for (const ClassInfo* i = info; i; i = i->base)
            for (const FieldInfo& f : i->fields)
                if (!fields.contains(f.name)) fields[f.name] = f.write(*c, ctx);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) o["components"] = std::move(comps);
    return o;
}

// The whole tree, with a stack rather than a call per level. Each object's "children" array is
// sized before its elements are filled, so the slots on the stack stay where they are.
json saveTree(const GameObject& root, SubtreeSaveContext& ctx) {
    json top;
    std::vector<std::pair<const GameObject*, json*>> stack{{&root, &top}};
    while (!stack.empty()) {
        auto [go, slot] = stack.back();
        stack.pop_back();
        *slot = saveNode(*go, ctx);
        const auto& children = go->transform().children();
        if (children.empty()) continue;
        json& list = (*slot)["children"] = json::array();
        // Null placeholders give every child its slot first. Growing the list after taking
        // &list[i] could move its elements and leave dangling pointers on the stack.
        for (size_t i = 0; i < children.size(); ++i) list.push_back(nullptr);
        // i is unsigned, so the test comes before the decrement: with 3 children the body sees 2,
        // 1 and 0, then stops.
        for (size_t i = children.size(); i-- > 0;) stack.emplace_back(&children[i]->gameObject(), &list[i]);
    }
    return top;
}

}  // namespace

nlohmann::json saveObject(const ClassRegistry& classes, const GameObject& root, SaveMode mode) {
    SubtreeSaveContext ctx(classes, root, mode);
    return saveTree(root, ctx);
}

// Copies a tree within the original's scene and returns null, with a logged error, if the load
// fails. The copy's top object has the saved name when fields are filled, so references inside the
// tree, written from that name, lead to the copy's own objects rather than the original's.
GameObject* instantiate(const ClassRegistry& classes, const GameObject& original, Transform* parent) {
    // Built by moves: an initializer list would copy the tree, a call per level.
    json doc = json::object();
    doc["objects"] = json::array();
    doc["objects"].push_back(saveObject(classes, original, SaveMode::Copy));
    Scene& scene = original.scene();
    // Copies refer to assets by id; no files are read.
    struct NoFiles : AssetSource {
        // Finding no file is enough here, because saveNode writes a prefab's objects out in full
        // and no "prefab" member.
        std::optional<std::vector<uint8_t>> readBytes(const std::string&) override { return std::nullopt; }
        std::string describe() const override { return "a copy"; }
    } noFiles;
    // Shared by all copies and kept until the program ends, so it is not rebuilt for each call.
    static AssetDatabase copyAssets;
    SceneFileLoader loader(classes, copyAssets, noFiles);
    auto copy = loader.instantiatePrefab(scene, doc, "copy of '" + original.path() + "'", parent);
    if (!copy) {
        logError(copy.error().message);
        return nullptr;
    }
    // The document holds one object, so the first entry is the whole copy.
    return copy.value().empty() ? nullptr : copy.value().front();
}

}  // namespace brindle
