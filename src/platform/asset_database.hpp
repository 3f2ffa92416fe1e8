// Loading assets for scene files, prefabs and bundles.
//
// Assets are named by a path relative to a content root (the StreamingAssets folder, or a
// bundle's root) or described inline by a JSON object. Each asset class registers one loader;
// a loaded path is cached (weakly: an asset nobody holds is loaded again next time).
//
//   db.registerLoader<Material>([](const AssetRequest& r) -> AssetResult { ... });
//   auto tex = db.load<Texture2D>("cards/00_astronaut.png");   // Result<std::shared_ptr<Texture2D>>
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "base/result.hpp"
#include "platform/asset.hpp"

namespace brindle {

class AssetDatabase;

// Where an asset's bytes come from: files under a folder, or a bundle's entries.
class AssetSource {
  public:
    virtual ~AssetSource() = default;
    virtual std::optional<std::vector<uint8_t>> readBytes(const std::string& path) = 0;
    // A name that says where the source is (for error messages).
    virtual std::string describe() const = 0;
};

class FolderAssetSource : public AssetSource {
  public:
    explicit FolderAssetSource(std::string root) : root_(std::move(root)) {}
    std::optional<std::vector<uint8_t>> readBytes(const std::string& path) override;
    std::string describe() const override { return root_; }

  private:
    std::string root_;
};

struct AssetRequest {
    const nlohmann::json& value;  // a path string, or an inline object
    AssetSource& source;
    AssetDatabase& database;  // to load the assets this one refers to
    // The path when value is a string ("" for inline assets).
    std::string path;
};

// A loaded asset, or why it cannot be had.
using AssetResult = Result<std::shared_ptr<Asset>>;

class AssetDatabase {
  public:
    using Loader = std::function<AssetResult(const AssetRequest&)>;

    template <class T>
    void registerLoader(Loader loader) {
        loaders_[std::type_index(typeid(T))] = std::move(loader);
    }
    bool hasLoader(std::type_index type) const { return loaders_.contains(type); }

    // Paths are checked: relative, "/"-separated, no "..", no empty parts.
    AssetResult load(std::type_index type, const nlohmann::json& value, AssetSource& source);

    template <class T>
    Result<std::shared_ptr<T>> load(const std::string& path, AssetSource& source) {
        AssetResult loaded = load(std::type_index(typeid(T)), nlohmann::json(path), source);
        if (!loaded) return loaded.error();
        auto typed = std::dynamic_pointer_cast<T>(std::move(loaded).value());
        if (!typed) return Error{"asset " + nlohmann::json(path).dump() + " is of another kind"};
        return typed;
    }

    // The content folder the application's scenes load from.
    void setDefaultSource(std::shared_ptr<AssetSource> source) { defaultSource_ = std::move(source); }
    AssetSource* defaultSource() const { return defaultSource_.get(); }
    template <class T>
    Result<std::shared_ptr<T>> load(const std::string& path) {
        if (!defaultSource_) return Error{"no content folder to load '" + path + "' from"};
        return load<T>(path, *defaultSource_);
    }

    static bool isSafeRelativePath(std::string_view path);

  private:
    std::map<std::type_index, Loader> loaders_;
    std::map<std::string, std::weak_ptr<Asset>> cache_;  // key: source + "|" + type + "|" + path
    std::shared_ptr<AssetSource> defaultSource_;
};

}  // namespace brindle
