// Builds bundles. A `BundleSource` is the content in memory: the bundle's name, its objects (each
// naming the file that holds its prefab JSON) and every file by its entry path. The writer
// computes the manifest (kinds, sizes, SHA-256, and each object's asset list: the files whose
// paths appear as string values anywhere in its prefab JSON) and writes a deterministic archive:
// manifest first, then the files in path order; media that is already compressed is stored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bundle_error.hpp"
#include "bundle_limits.hpp"
#include "manifest.hpp"

namespace brindle::bundle {

struct SourceObject {
    std::string name;
    std::string prefab;  // path of its prefab JSON among `BundleSource::files`
};

struct BundleSource {
    std::string name;
    std::vector<SourceObject> objects;
    std::map<std::string, std::vector<std::uint8_t>> files;
};

// Checks the source against the same rules the reader applies and computes its manifest.
Result<BundleManifest, BundleError> makeManifest(const BundleSource& source, const BundleLimits& limits = {});
Result<std::vector<std::uint8_t>, BundleError> buildBundle(const BundleSource& source,
                                                           const BundleLimits& limits = {});
// Builds the bundle and replaces `path` atomically.
Status<BundleError> writeBundleFile(const BundleSource& source, const std::filesystem::path& path,
                                    const BundleLimits& limits = {});

}  // namespace brindle::bundle
