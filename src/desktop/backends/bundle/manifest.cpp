/*
 * Converts between the manifest's JSON text and BundleManifest, and maps asset kinds to and from
 * their names and file extensions. parseManifest runs a ManifestParser, which checks the format,
 * version and name, then the assets, then the objects, and reports the first fault as a
 * BundleError on the manifest entry. Objects are resolved against the assets already read, so that
 * order matters. manifestToJson goes the other way and checks nothing itself; a caller that wants
 * its output checked passes it to parseManifest.
 */
#include "manifest.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "base/json/json_parse.hpp"
#include "entry_name.hpp"

namespace brindle::bundle {
namespace {

using Json = nlohmann::ordered_json;

// Counted in bytes, so a non-ASCII character uses up more than one.
constexpr std::size_t kMaxBundleNameLength = 128;

struct KindName {
    AssetKind kind;
    std::string_view name;
};
// Both lookups search this one table, so a kind that is written reads back as the same kind. A new
// AssetKind needs a row here: without one assetKindName falls back to "other" and the kind is lost
// on the way through JSON.
constexpr KindName kKindNames[] = {
    {AssetKind::Prefab, "prefab"}, {AssetKind::Audio, "audio"}, {AssetKind::Image, "image"},
    {AssetKind::Mesh, "mesh"},     {AssetKind::Json, "json"},   {AssetKind::Other, "other"},
};

// True for empty text as well, so the caller tests the length separately.
bool isLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Reads the manifest document member by member; the first fault found ends the parse.
class ManifestParser {
  public:
    ManifestParser(std::string_view label, const BundleLimits& limits) : label_(label), limits_(limits) {}

    // The result is a complete manifest or an error; a failure at any point drops what was read so
    // far.
    Result<BundleManifest, BundleError> parse(std::string_view text) {
        // A manifest lists assets and objects: a few levels deep.
        Result<Json> parsed =
            parseJson<Json>(text, {.maxBytes = limits_.maxManifestBytes, .maxDepth = 32}, "the text");
        if (!parsed) return fail("is not valid JSON: " + parsed.error().message);
        const Json& document = parsed.value();
        if (!document.is_object()) return fail("is not a JSON object");
        // A missing or non-string "format" comes back as an empty string and fails this comparison
        // too.
        if (stringMember(document, "format") != kBundleFormat)
            return fail("\"format\" is not \"brindle-bundle\"");
        const auto version = document.find("version");
        // The integer test is needed because nlohmann compares numbers across types: 1.0 equals 1
        // but is refused here.
        if (version == document.end() || !version->is_number_integer() || *version != kBundleVersion)
            return fail("\"version\" is not 1");

        BundleManifest manifest;
        manifest.name = stringMember(document, "name");
        if (manifest.name.empty() || manifest.name.size() > kMaxBundleNameLength)
            return fail("\"name\" is missing, empty or too long");

        if (Status<> read = readAssets(document, manifest); !read) return fail(read.error().message);
        if (Status<> read = readObjects(document, manifest); !read) return fail(read.error().message);
        return manifest;
    }

  private:
    BundleError fail(const std::string& message) const {
        return BundleError{std::string(label_), std::string(kManifestEntry), message};
    }

    // Gives an empty string for a missing member, a member of another type and a string that
    // really is empty. Callers therefore need a later check that refuses the empty value, such as
    // checkEntryName for a path or the table lookup for a kind.
    static std::string stringMember(const Json& object, const char* key) {
        const auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    Status<> checkName(const std::string& name, const char* what) const {
        if (Status<> checked = checkEntryName(name, limits_.maxNameLength); !checked)
            return Error{std::string(what) + " '" + name + "': " + checked.error().message};
        return {};
    }

    Status<> readAssets(const Json& document, BundleManifest& manifest) const {
        const auto assets = document.find("assets");
        if (assets == document.end() || !assets->is_array()) return Error{"\"assets\" is not an array"};
        // The manifest takes one entry itself, so a maxEntries of 10 allows at most 9 assets.
        if (assets->size() + 1 > limits_.maxEntries) return Error{"lists more assets than the entry limit"};
        std::set<std::string, std::less<>> seen;
        for (const Json& item : *assets) {
            if (!item.is_object()) return Error{"an asset is not a JSON object"};
            AssetEntry asset;
            asset.path = stringMember(item, "path");
            if (Status<> named = checkName(asset.path, "asset path"); !named) return named;
            if (asset.path == kManifestEntry) return Error{"an asset is named like the manifest"};
            // Paths must be unique because findAsset and the map in readObjects go by path and
            // would see only the first of two.
            if (!seen.insert(asset.path).second) return Error{"asset '" + asset.path + "' is listed twice"};
            const auto kind = assetKindFromName(stringMember(item, "kind"));
            if (!kind) return Error{"asset '" + asset.path + "' has an unknown \"kind\""};
            asset.kind = *kind;
            const auto size = item.find("size");
            // nlohmann parses -1 as a signed integer and 1.0 as a float, so both are refused here,
            // and the conversion below cannot turn a negative number into a huge size.
            if (size == item.end() || !size->is_number_unsigned())
                return Error{"asset '" + asset.path + "' has no unsigned \"size\""};
            asset.size = size->get<std::uint64_t>();
            if (asset.size > limits_.maxEntryBytes)
                return Error{"asset '" + asset.path + "' is over the entry size limit"};
            asset.sha256 = stringMember(item, "sha256");
            // Only the form of the digest is checked, not whether it matches the content.
            // Upper-case digits are refused, in line with what sha256Hex produces.
            if (asset.sha256.size() != 64 || !isLowerHex(asset.sha256))
                return Error{"asset '" + asset.path + "' has no 64-digit lower-case hex \"sha256\""};
            manifest.assets.push_back(std::move(asset));
        }
        return {};
    }

    Status<> readObjects(const Json& document, BundleManifest& manifest) const {
        const auto objects = document.find("objects");
        if (objects == document.end() || !objects->is_array()) return Error{"\"objects\" is not an array"};
        if (objects->size() > limits_.maxObjects) return Error{"lists more objects than the object limit"};
        // Built from the assets that readAssets has just stored, so each reference below is a map
        // lookup and not a scan of the list.
        std::map<std::string, AssetKind, std::less<>> kinds;
        for (const AssetEntry& asset : manifest.assets) kinds.emplace(asset.path, asset.kind);
        std::set<std::string, std::less<>> seen;
        for (const Json& item : *objects) {
            if (!item.is_object()) return Error{"an object is not a JSON object"};
            BundleObject object;
            object.name = stringMember(item, "name");
            if (object.name.empty() || object.name.size() > limits_.maxNameLength ||
                object.name.find('\0') != std::string::npos)
                return Error{"an object has a missing, empty, too long or NUL-bearing \"name\""};
            if (!seen.insert(object.name).second)
                return Error{"object '" + object.name + "' is listed twice"};
            object.prefab = stringMember(item, "prefab");
            const auto prefab = kinds.find(object.prefab);
            // Being listed is not enough: an asset of kind "json" cannot serve as a prefab. A
            // missing "prefab" arrives as an empty string, which no accepted asset path equals, so
            // it fails here too.
            if (prefab == kinds.end() || prefab->second != AssetKind::Prefab)
                return Error{"object '" + object.name +
                             "' has a \"prefab\" that is not a listed prefab asset"};
            // The list may be left out, and the object then has no assets.
            if (const auto refs = item.find("assets"); refs != item.end()) {
                // A list longer than the manifest's own would have to repeat an asset, so that
                // size serves as the bound: with three assets listed, four references are refused.
                // Repeats that fit within it are kept.
                if (!refs->is_array() || refs->size() > manifest.assets.size())
                    return Error{"object '" + object.name + "' has a malformed \"assets\" list"};
                for (const Json& ref : *refs) {
                    if (!ref.is_string() || !kinds.contains(ref.get<std::string>()))
                        return Error{"object '" + object.name + "' refers to an asset that is not listed"};
                    object.assets.push_back(ref.get<std::string>());
                }
            }
            manifest.objects.push_back(std::move(object));
        }
        return {};
    }

    std::string_view label_;
    // Held by reference, like the viewed label, so both must outlive the parser. parseManifest
    // creates and uses it within one expression.
    const BundleLimits& limits_;
};

}  // namespace

std::string_view assetKindName(AssetKind kind) {
    for (const KindName& entry : kKindNames)
        if (entry.kind == kind) return entry.name;
    return "other";
}

std::optional<AssetKind> assetKindFromName(std::string_view name) {
    for (const KindName& entry : kKindNames)
        if (entry.name == name) return entry.kind;
    return std::nullopt;
}

// Case is ignored, so "Clips/A.OGG" is Audio. Prefab is never returned, as that depends on the
// objects and not on the path; makeManifest decides it.
AssetKind assetKindForPath(std::string_view path) {
    const std::string lower = lowerCase(path);
    if (endsWith(lower, ".ogg") || endsWith(lower, ".wav")) return AssetKind::Audio;
    if (endsWith(lower, ".png") || endsWith(lower, ".jpg") || endsWith(lower, ".jpeg"))
        return AssetKind::Image;
    if (endsWith(lower, ".obj")) return AssetKind::Mesh;
    if (endsWith(lower, ".json")) return AssetKind::Json;
    return AssetKind::Other;
}

// Linear search by exact path. The pointer goes into `assets` and is valid only until that vector
// changes or is destroyed; null means no match.
const AssetEntry* BundleManifest::findAsset(std::string_view path) const {
    const auto it =
        std::find_if(assets.begin(), assets.end(), [&](const AssetEntry& a) { return a.path == path; });
    return it == assets.end() ? nullptr : &*it;
}

// Works like findAsset, with the same limit on how long the pointer stays valid.
const BundleObject* BundleManifest::findObject(std::string_view objectName) const {
    const auto it = std::find_if(objects.begin(), objects.end(),
                                 [&](const BundleObject& o) { return o.name == objectName; });
    return it == objects.end() ? nullptr : &*it;
}

Result<BundleManifest, BundleError> parseManifest(std::string_view text, std::string_view bundleLabel,
                                                  const BundleLimits& limits) {
    return ManifestParser(bundleLabel, limits).parse(text);
}

std::string manifestToJson(const BundleManifest& manifest) {
    Json objects = Json::array();
    // nlohmann turns a brace list into an object when each element is a pair that starts with a
    // string, so this appends an object and not nested arrays.
    for (const BundleObject& object : manifest.objects)
        objects.push_back({{"name", object.name}, {"prefab", object.prefab}, {"assets", object.assets}});
    Json assets = Json::array();
    for (const AssetEntry& asset : manifest.assets)
        assets.push_back({{"path", asset.path},
                          {"kind", assetKindName(asset.kind)},
                          {"size", asset.size},
                          {"sha256", asset.sha256}});
    // Json is ordered_json here, which keeps members in insertion order. Reordering these lines
    // changes the bytes of every bundle written.
    const Json document = {{"format", kBundleFormat},
                           {"version", kBundleVersion},
                           {"name", manifest.name},
                           {"objects", objects},
                           {"assets", assets}};
    return document.dump(2) + "\n";
}

}  // namespace brindle::bundle
