/*
 * Turns a path or an inline JSON object into an asset through the loader registered for its type.
 * load answers "@asset:" references from the live assets, then tries the cache for paths, and only
 * then calls the loader, which gets the database too and can load further assets. Paths are
 * checked in load and again in FolderAssetSource::readBytes, which covers paths a loader reads
 * from the source directly.
 */
#include "platform/asset_database.hpp"

#include "base/json/json_parse.hpp"
#include "platform/file_system.hpp"

namespace brindle {

std::optional<std::vector<uint8_t>> FolderAssetSource::readBytes(const std::string& path) {
    if (!AssetDatabase::isSafeRelativePath(path)) return std::nullopt;
    return FileSystem::readBytes(root_ + "/" + path);
}

bool AssetDatabase::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.size() > 1024 || path.front() == '/') return false;
    size_t start = 0;
    // The <= gives a trailing slash one more pass: for "a/" start reaches 2, the last part is
    // empty and the path is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
        start = end + 1;
    }
    return true;
}

AssetResult AssetDatabase::load(std::type_index type, const nlohmann::json& value, AssetSource& source) {
    std::string path;
    std::string key;
    // A run-time asset referred to by id (copies of objects made at run time).
    if (value.is_string() && value.get<std::string>().rfind("@asset:", 0) == 0) {
        // 7 is the length of "@asset:", so "@asset:12" looks up id 12.
        auto live = Asset::findLive(std::strtoull(value.get<std::string>().c_str() + 7, nullptr, 10));
        if (!live) return Error{"run-time asset " + value.get<std::string>() + " no longer exists"};
        return live;
    }
    auto it = loaders_.find(type);
    if (it == loaders_.end()) return Error{std::string("no loader for assets of type ") + type.name()};
    if (value.is_string()) {
        path = value.get<std::string>();
        if (!isSafeRelativePath(path))
            return Error{"asset path '" + path + "' must be relative, without '..'"};
        key = source.describe() + "|" + type.name() + "|" + path;
        // An expired entry locks to null and falls through to the loader, whose result replaces
        // it.
        if (auto cached = cache_[key].lock()) return cached;
    } else if (!value.is_object()) {
        return Error{"an asset is a path or an object, found " + jsonExcerpt(value)};
    }
    AssetResult r = it->second(AssetRequest{value, source, *this, path});
    if (!r) return r;
    std::shared_ptr<Asset> asset = std::move(r).value();
    if (!asset) return Error{"cannot load asset " + jsonExcerpt(value) + " from " + source.describe()};
    // Inline objects have no path and are not cached, so each load of one calls the loader again.
    if (!path.empty()) {
        asset->setSourcePath(path);
        if (asset->name().empty()) {
            auto slash = path.rfind('/');
            std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
            // "cards/a.b.png" gives "a.b"; with no dot, rfind returns npos and the whole file name
            // is kept.
            asset->setName(file.substr(0, file.rfind('.')));
        }
        cache_[key] = asset;
    }
    registerLiveAsset(asset);
    return asset;
}

}  // namespace brindle
