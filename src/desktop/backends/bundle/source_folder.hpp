// Reads a bundle's content from a folder laid out for brindle-pack:
//
//   SRC_DIR/bundle.json        {"name": "english_vo",
//                               "objects": [{"name": "english_vo", "prefab": "english_vo.json"}]}
//   SRC_DIR/english_vo.json    the object's prefab
//   SRC_DIR/clips/0_title.ogg  any other files, at any depth; each becomes the entry of its
//                              relative path ('/' separated)
//
// Every regular file except bundle.json goes into the bundle. Symbolic links and names the
// bundle rules refuse are errors, so a pack never picks up anything outside the folder.
#pragma once

#include <filesystem>

#include "bundle_error.hpp"
#include "bundle_limits.hpp"
#include "bundle_writer.hpp"

namespace brindle::bundle {

inline constexpr const char* kSourceDescriptionFile = "bundle.json";

Result<BundleSource, BundleError> loadSourceFolder(const std::filesystem::path& folder,
                                                   const BundleLimits& limits = {});

}  // namespace brindle::bundle
