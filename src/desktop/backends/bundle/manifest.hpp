// The manifest of a bundle: the archive entry "manifest.json" that names the bundle, its objects
// and every other entry with its kind, size and SHA-256.
//
//   {"format": "brindle-bundle", "version": 1, "name": "english_vo",
//    "objects": [{"name": "english_vo", "prefab": "objects/english_vo.json",
//                 "assets": ["clips/0_title.ogg", "clips/0_desc.ogg"]}],
//    "assets": [{"path": "objects/english_vo.json", "kind": "prefab", "size": 812, "sha256": "..."},
//               {"path": "clips/0_title.ogg", "kind": "audio", "size": 1234, "sha256": "..."}]}
//
// "assets" lists every entry of the archive except the manifest itself, prefab files included.
// An object's "prefab" names an asset of kind "prefab"; its "assets" name the assets its prefab
// refers to (each must be listed). Kinds: prefab, audio (.ogg .wav), image (.png .jpg .jpeg),
// mesh (.obj), json (other .json), other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bundle_error.hpp"
#include "bundle_limits.hpp"

namespace brindle::bundle {

inline constexpr std::string_view kManifestEntry = "manifest.json";
inline constexpr std::string_view kBundleFormat = "brindle-bundle";
inline constexpr int kBundleVersion = 1;

enum class AssetKind { Prefab, Audio, Image, Mesh, Json, Other };

std::string_view assetKindName(AssetKind kind);
std::optional<AssetKind> assetKindFromName(std::string_view name);
// The kind a file of this path gets when it is not an object's prefab.
AssetKind assetKindForPath(std::string_view path);

struct AssetEntry {
    std::string path;
    AssetKind kind = AssetKind::Other;
    std::uint64_t size = 0;
    std::string sha256;
};

struct BundleObject {
    std::string name;
    std::string prefab;
    std::vector<std::string> assets;
};

struct BundleManifest {
    std::string name;
    std::vector<BundleObject> objects;
    std::vector<AssetEntry> assets;

    const AssetEntry* findAsset(std::string_view path) const;
    const BundleObject* findObject(std::string_view objectName) const;
};

// Parses and checks manifest text taken from an untrusted archive labelled `bundleLabel`.
Result<BundleManifest, BundleError> parseManifest(std::string_view text, std::string_view bundleLabel,
                                                  const BundleLimits& limits);

// Pretty-printed JSON with a stable member order, as stored in the archive.
std::string manifestToJson(const BundleManifest& manifest);

}  // namespace brindle::bundle
