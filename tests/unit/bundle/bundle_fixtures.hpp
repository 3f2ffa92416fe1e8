// Small bundles and hand-made archives for the bundle tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/backends/bundle/bundle.hpp"
#include "desktop/backends/bundle/sha256.hpp"
#include "desktop/backends/bundle/zip_output.hpp"

namespace brindle::bundle::testing {

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string textOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// A voice pack like the ones the language manager loads: one object, two clips and an image.
inline BundleSource voicePackSource() {
    BundleSource source;
    source.name = "english_vo";
    source.objects.push_back({"english_vo", "english_vo.json"});
    source.files["english_vo.json"] =
        bytesOf(R"({"name":"english_vo","components":[{"type":"AudioClipData","fields":{"VOData":[)"
                R"({"Title":{"clip":"clips/0_title.ogg"},"Desc":{"clip":"clips/0_desc.wav"}}]}}]})");
    source.files["clips/0_title.ogg"] = bytesOf("OggS fake title clip");
    source.files["clips/0_desc.wav"] = bytesOf("RIFF fake narration");
    source.files["images/unused.png"] = bytesOf("\x89PNG not referenced");
    return source;
}

struct RawEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool compress = true;
};

// An archive holding exactly `entries`, names unchecked, as a hostile or broken tool might write.
inline std::vector<std::uint8_t> rawArchive(const std::vector<RawEntry>& entries) {
    std::vector<ZipOutputEntry> out;
    for (const RawEntry& entry : entries) out.push_back({entry.name, entry.bytes, entry.compress});
    auto bytes = buildZip(out, "fixture");
    return bytes ? bytes.value() : std::vector<std::uint8_t>{};
}

// A manifest that lists `assets` with their true sizes and checksums; the first is the prefab of
// a single object "thing".
inline std::string manifestFor(const std::vector<RawEntry>& assets) {
    BundleManifest manifest;
    manifest.name = "fixture";
    for (const RawEntry& asset : assets)
        manifest.assets.push_back({asset.name,
                                   manifest.assets.empty() ? AssetKind::Prefab : assetKindForPath(asset.name),
                                   asset.bytes.size(), sha256Hex(asset.bytes)});
    if (!assets.empty()) manifest.objects.push_back({"thing", assets.front().name, {}});
    return manifestToJson(manifest);
}

// The manifest followed by the assets, all consistent.
inline std::vector<RawEntry> consistentEntries(const std::vector<RawEntry>& assets) {
    std::vector<RawEntry> entries{{"manifest.json", bytesOf(manifestFor(assets))}};
    entries.insert(entries.end(), assets.begin(), assets.end());
    return entries;
}

}  // namespace brindle::bundle::testing
