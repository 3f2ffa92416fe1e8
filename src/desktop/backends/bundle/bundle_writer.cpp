/*
 * Turns an in-memory BundleSource into a zip archive. makeManifest derives the manifest from the
 * source's files and objects, buildBundle lays out the archive entries from that manifest, and
 * writeBundleFile puts the built bytes on disk. Each step hands a failure on as a BundleError, so
 * nothing is written unless the manifest and the archive both succeed.
 */
#include "bundle_writer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "atomic_file.hpp"
#include "base/json/json_parse.hpp"
#include "sha256.hpp"
#include "zip_output.hpp"

namespace brindle::bundle {
namespace {

// Iterating a JSON object yields its member values and not its keys, so a path used only as a key
// is not collected. The set drops repeats and keeps the strings sorted.
void collectStrings(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_string()) {
        out.insert(node.get<std::string>());
    } else if (node.is_array() || node.is_object()) {
        for (const auto& child : node) collectStrings(child, out);
    }
}

// Ogg Vorbis, PNG and JPEG gain nothing from deflate; storing them keeps reads cheap.
bool isCompressedMedia(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The last dot of the whole path counts, not just of the file name: "a.b/clip" gives
    // ".b/clip", which matches no extension.
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = path.substr(dot);
    return extension == ".ogg" || extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

Result<BundleManifest, BundleError> makeManifest(const BundleSource& source, const BundleLimits& limits) {
    const auto fail = [&](const std::string& entry, const std::string& message) {
        return BundleError{source.name, entry, message};
    };
    if (source.objects.empty()) return fail("", "names no objects");
    if (source.objects.size() > limits.maxObjects)
        return fail("", "names more objects than the object limit");
    // The extra one is the manifest, which takes an archive entry but is not among the files.
    if (source.files.size() + 1 > limits.maxEntries) return fail("", "has more files than the entry limit");

    // Checking each prefab path here is what lets files.at() below run without throwing. Objects
    // may share a prefab, which the set then holds once.
    std::set<std::string> prefabs;
    for (const SourceObject& object : source.objects) {
        if (!source.files.contains(object.prefab))
            return fail(object.prefab,
                        "is the prefab of object '" + object.name + "' but is not among the files");
        prefabs.insert(object.prefab);
    }

    BundleManifest manifest;
    manifest.name = source.name;
    for (const auto& [path, bytes] : source.files) {
        if (path == kManifestEntry) return fail(path, "is reserved for the manifest");
        if (bytes.size() > limits.maxEntryBytes) return fail(path, "is over the entry size limit");
        // Being named by an object outranks the extension: "a.json" is Prefab if an object uses it
        // and Json otherwise.
        const AssetKind kind = prefabs.contains(path) ? AssetKind::Prefab : assetKindForPath(path);
        manifest.assets.push_back(AssetEntry{path, kind, bytes.size(), sha256Hex(bytes)});
    }
    for (const SourceObject& object : source.objects) {
        const auto& text = source.files.at(object.prefab);
        // The nesting limit also bounds collectStrings(), which walks the prefab a call per level.
        const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
        const auto parsed = parseJson(chars, {.maxBytes = limits.maxEntryBytes, .maxDepth = 256}, "the text");
        if (!parsed) return fail(object.prefab, "is not valid JSON: " + parsed.error().message);
        const nlohmann::json& prefab = parsed.value();
        std::set<std::string> strings;
        collectStrings(prefab, strings);
        BundleObject entry{object.name, object.prefab, {}};
        // A string counts only if it equals a file's path exactly. With files "a.json" and
        // "clips/x.ogg", a prefab "a.json" holding "clips/x.ogg" and "hello" yields just
        // "clips/x.ogg".
        for (const std::string& value : strings)
            if (value != object.prefab && source.files.contains(value)) entry.assets.push_back(value);
        manifest.objects.push_back(std::move(entry));
    }

    // The reader's checks, so that a bundle this writes is one the reader accepts.
    auto checked = parseManifest(manifestToJson(manifest), source.name, limits);
    // Entry name rules and duplicate object names are caught by this parse, not by the code above.
    // The parsed copy is dropped.
    if (!checked) return checked.error();
    return manifest;
}

Result<std::vector<std::uint8_t>, BundleError> buildBundle(const BundleSource& source,
                                                           const BundleLimits& limits) {
    auto manifest = makeManifest(source, limits);
    if (!manifest) return manifest.error();
    const std::string manifestText = manifestToJson(manifest.value());
    // A view into manifestText, which has to stay alive and unchanged while the span is in use.
    const std::span<const std::uint8_t> manifestBytes(
        reinterpret_cast<const std::uint8_t*>(manifestText.data()), manifestText.size());
    std::vector<ZipOutputEntry> entries;
    entries.push_back(ZipOutputEntry{std::string(kManifestEntry), manifestBytes, true});
    for (const AssetEntry& asset : manifest.value().assets)
        entries.push_back(
            ZipOutputEntry{asset.path, source.files.at(asset.path), !isCompressedMedia(asset.path)});
    return buildZip(entries, source.name);
}

Status<BundleError> writeBundleFile(const BundleSource& source, const std::filesystem::path& path,
                                    const BundleLimits& limits) {
    auto bytes = buildBundle(source, limits);
    if (!bytes) return bytes.error();
    // Writing starts once the whole archive is in memory, so a failed build leaves `path`
    // untouched.
    if (Status<> written = writeFileAtomically(path, bytes.value()); !written)
        return BundleError{source.name, "", written.error().message};
    return {};
}

}  // namespace brindle::bundle
