// Content bundles: the zip archives that carry language voice packs ("<language>_vo") and
// stories. A bundle holds "manifest.json" (see manifest.hpp for its format), one prefab JSON file
// per object (opaque scene-file text here; the engine instantiates it), and the asset files the
// prefabs refer to (clips, images, meshes, JSON).
//
// Reading (downloads are untrusted):
//   auto bundle = Bundle::openFile(path);          // or Bundle::openBytes(bytes, label)
//   if (!bundle) log(bundle.error().describe());   // names the bundle and the entry at fault
//   auto prefab = bundle.value().prefabJson("english_vo");
//   auto clip = bundle.value().assetBytes("clips/0_title.ogg");
// Opening reads and verifies the whole archive within `BundleLimits`; afterwards every read is a
// lookup in memory. Nothing in a bundle is ever executed, and entry names are never used as
// file-system paths by this module.
//
// Writing (brindle-pack, tests, the content generator):
//   auto source = loadSourceFolder(dir);           // bundle.json + files, see source_folder.hpp
//   writeBundleFile(source.value(), "out/english_vo");
// The output is deterministic and replaces the target atomically.
//
// Not here: decoding the assets, instantiating prefabs, downloading.
#pragma once

#include "bundle_error.hpp"
#include "bundle_limits.hpp"
#include "bundle_reader.hpp"
#include "bundle_writer.hpp"
#include "manifest.hpp"
#include "source_folder.hpp"
