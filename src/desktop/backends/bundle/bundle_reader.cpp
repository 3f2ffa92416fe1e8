/*
 * Opens a bundle from a file or from memory and serves its contents by name. Both openers only
 * unpack the archive and hand the result, success or error, to `fromEntries`, which parses the
 * manifest and compares it with the entries in both directions. A `Bundle` is returned only after
 * all checks pass, so the const readers just look things up in the manifest and the entry map.
 */
#include "bundle_reader.hpp"

#include <set>

#include "sha256.hpp"
#include "zip_input.hpp"

namespace brindle::bundle {

Result<Bundle, BundleError> Bundle::openFile(const std::filesystem::path& path, const BundleLimits& limits) {
    std::string label = path.filename().string();
    // The label is used here before it is moved into `fromEntries` on the next line.
    auto entries = readZipFile(path, label, limits);
    return fromEntries(std::move(entries), std::move(label), limits);
}

Result<Bundle, BundleError> Bundle::openBytes(std::span<const std::uint8_t> bytes, std::string label,
                                              const BundleLimits& limits) {
    auto entries = readZipBytes(bytes, label, limits);
    return fromEntries(std::move(entries), std::move(label), limits);
}

Result<Bundle, BundleError> Bundle::fromEntries(Result<std::vector<ZipEntry>, BundleError> entries,
                                                std::string label, const BundleLimits& limits) {
    // An unpacking error is passed on unchanged, which lets both openers skip checking for it.
    if (!entries) return entries.error();
    Bundle bundle;
    bundle.label_ = std::move(label);
    for (ZipEntry& entry : entries.value())
        bundle.entries_.emplace(std::move(entry.name), std::move(entry.bytes));

    const auto fail = [&](const std::string& entry, const std::string& message) {
        return BundleError{bundle.label_, entry, message};
    };
    const auto manifestBytes = bundle.entries_.find(kManifestEntry);
    if (manifestBytes == bundle.entries_.end()) return fail("", "has no manifest.json; it is not a bundle");
    // A view of the bytes held in `entries_`, not a copy; the map must not change while it is
    // being parsed.
    const std::string_view manifestText(reinterpret_cast<const char*>(manifestBytes->second.data()),
                                        manifestBytes->second.size());
    auto manifest = parseManifest(manifestText, bundle.label_, limits);
    if (!manifest) return manifest.error();
    bundle.manifest_ = std::move(manifest).value();

    // Holds views into the paths of `manifest_.assets`, so the manifest must stay as it is while
    // this set is in use.
    std::set<std::string_view> listed;
    for (const AssetEntry& asset : bundle.manifest_.assets) listed.insert(asset.path);
    // This direction finds unlisted extras; the loop after it finds missing or altered assets. The
    // manifest itself is exempt from having to be listed.
    for (const auto& [entryName, bytes] : bundle.entries_) {
        if (entryName != kManifestEntry && !listed.contains(entryName))
            return fail(entryName, "is in the archive but not in the manifest");
    }
    for (const AssetEntry& asset : bundle.manifest_.assets) {
        const auto entry = bundle.entries_.find(asset.path);
        if (entry == bundle.entries_.end())
            return fail(asset.path, "is in the manifest but not in the archive");
        // The cheap size comparison comes first, so an entry of the wrong length is refused
        // without being hashed.
        if (entry->second.size() != asset.size) return fail(asset.path, "size differs from the manifest");
        if (sha256Hex(entry->second) != asset.sha256)
            return fail(asset.path, "checksum differs from the manifest");
    }
    return bundle;
}

std::vector<std::string> Bundle::objectNames() const {
    std::vector<std::string> names;
    names.reserve(manifest_.objects.size());
    for (const BundleObject& object : manifest_.objects) names.push_back(object.name);
    return names;
}

// Resolves the object to its prefab path and reads that through `assetBytes`, so a path that names
// no asset comes back as an error. The text is a copy and does not depend on the bundle's
// lifetime.
Result<std::string, BundleError> Bundle::prefabJson(std::string_view objectName) const {
    const BundleObject* object = manifest_.findObject(objectName);
    if (object == nullptr)
        return BundleError{label_, "", "has no object named '" + std::string(objectName) + "'"};
    const auto bytes = assetBytes(object->prefab);
    if (!bytes) return bytes.error();
    return std::string(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
}

// The map's transparent comparator lets the view be looked up without building a string. The
// manifest is stored in the same map but refused here; callers reach it through `manifest()`.
Result<std::span<const std::uint8_t>, BundleError> Bundle::assetBytes(std::string_view path) const {
    const auto entry = entries_.find(path);
    if (entry == entries_.end() || entry->first == kManifestEntry)
        return BundleError{label_, std::string(path), "is not an asset of this bundle"};
    return std::span<const std::uint8_t>(entry->second);
}

}  // namespace brindle::bundle
