// Scene and prefab files: JSON trees of objects and their components with configured fields.
//
//   {"format": "brindle-scene", "version": 1, "objects": [
//     {"name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//      "position": [0, 1, -10], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Camera", "enabled": true, "fields": {"fieldOfView": 60}}],
//      "children": [ ... ]},
//     {"prefab": "prefabs/astronaut.json", "name": "Astronaut", "position": [0, 0, 0],
//      "overrides": [{"path": "Body", "type": "MeshRenderer", "fields": {"enabled": false}}],
//      "components": [ ... ], "children": [ ... ]}]}
//
// A prefab file has the same form with one object in "objects". Fields are filled through the
// class tables (class_registry.hpp) once every object of the file exists, so references may
// point anywhere in the file: an object reference is the path from the file's top level
// ("Canvas/Panel/Title"); inside a prefab, paths start at the prefab's own top object.
// Unknown members, fields or classes, wrong types and dangling references are errors naming
// the file and the object path; a scene with errors is not loaded. A load gives the file's top
// objects in file order, or the errors it found, one a line.
//
// Files come from outside (downloaded bundles): they are parsed with base/json's limits, and a
// tree is built and saved with a stack rather than a call per level, in time linear in its size.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "platform/asset_database.hpp"
#include "platform/class_registry.hpp"
#include "platform/scene.hpp"

namespace brindle {

class SceneFileLoader {
  public:
    SceneFileLoader(const ClassRegistry& classes, AssetDatabase& assets, AssetSource& source)
        : classes_(classes), assets_(assets), source_(source) {}

    // Fills a scene that is building (SceneManager's builder); the caller activates it.
    Result<std::vector<GameObject*>> loadScene(Scene& scene, const nlohmann::json& document,
                                               const std::string& fileName);
    Result<std::vector<GameObject*>> loadSceneFile(Scene& scene, const std::string& path);
    // Builds a prefab's objects under `parent` (or at the root) and activates them; a prefab with
    // errors leaves nothing behind (what it built is destroyed).
    Result<std::vector<GameObject*>> instantiatePrefab(Scene& scene, const nlohmann::json& document,
                                                       const std::string& fileName,
                                                       Transform* parent = nullptr);

    static constexpr int kMaxPrefabDepth = 16;
    static constexpr size_t kMaxObjects = 200000;
    // Objects below one another, prefab instances' trees included; a file nesting deeper is an error.
    static constexpr size_t kMaxObjectDepth = 10000;
    // The errors a failed load reports; past them it only counts.
    static constexpr size_t kMaxErrors = 100;

  private:
    friend class FileLoadPass;
    const ClassRegistry& classes_;
    AssetDatabase& assets_;
    AssetSource& source_;
};

// How references are written when saving objects.
enum class SaveMode {
    Readable,  // asset source paths, object paths (state dumps)
    Copy,      // run-time asset ids and object ids outside the subtree (for copies)
};

// Writes an object, its components' configured fields (as `classes` describes them) and its
// children in the file format.
nlohmann::json saveObject(const ClassRegistry& classes, const GameObject& root,
                          SaveMode mode = SaveMode::Readable);

// Copies an object with its subtree under `parent` (null: the scene root); references inside
// the copy point into the copy, references outside keep pointing where they did. The copy is
// saved and built through `classes`.
GameObject* instantiate(const ClassRegistry& classes, const GameObject& original,
                        Transform* parent = nullptr);

}  // namespace brindle
