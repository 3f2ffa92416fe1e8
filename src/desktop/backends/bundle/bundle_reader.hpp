// An opened bundle: the manifest and the verified bytes of every entry, held in memory.
// Opening checks everything at once (see zip_input.hpp and manifest.hpp), and also that the
// archive holds exactly the entries the manifest lists, each of the listed size and SHA-256;
// so once `open*` succeeds every read below is a lookup that cannot meet damaged data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bundle_error.hpp"
#include "bundle_limits.hpp"
#include "manifest.hpp"

namespace brindle::bundle {

struct ZipEntry;

class Bundle {
  public:
    // The label used in errors is the file name.
    static Result<Bundle, BundleError> openFile(const std::filesystem::path& path,
                                                const BundleLimits& limits = {});
    // `label` names the bytes in errors (for example the URL they came from).
    static Result<Bundle, BundleError> openBytes(std::span<const std::uint8_t> bytes, std::string label,
                                                 const BundleLimits& limits = {});

    const std::string& name() const { return manifest_.name; }
    const std::string& label() const { return label_; }
    const BundleManifest& manifest() const { return manifest_; }
    std::vector<std::string> objectNames() const;

    // The prefab JSON text of the object named `objectName`.
    Result<std::string, BundleError> prefabJson(std::string_view objectName) const;
    // The bytes of the entry at `path`; they stay valid as long as the bundle.
    Result<std::span<const std::uint8_t>, BundleError> assetBytes(std::string_view path) const;

  private:
    Bundle() = default;
    static Result<Bundle, BundleError> fromEntries(Result<std::vector<ZipEntry>, BundleError> entries,
                                                   std::string label, const BundleLimits& limits);

    std::string label_;
    BundleManifest manifest_;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> entries_;
};

}  // namespace brindle::bundle
