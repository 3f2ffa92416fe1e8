// Where kept colourings live under the persistent data folder.
//
//   /TexData/<target name>.jpg             page snapshot of the last capture (PNG data)
//   /TexData/Gallery/<n>_<page>_.jpg       gallery picture (JPEG)
//   /TexData/Gallery/<n>_<page>_.json      its mapping file
// <page> is the target name with every "_Unlock" removed; <n> the "dataCount" of the save.
#pragma once

#include <string>
#include <string_view>

namespace brindle {

inline constexpr const char* kTexDataFolder = "/TexData";

inline std::string pageNameOf(std::string targetName) {
    const std::string unlock = "_Unlock";
    for (size_t at; (at = targetName.find(unlock)) != std::string::npos;) targetName.erase(at, unlock.size());
    return targetName;
}

// Whether a name (a target's, a page's, a listed file's) stays one file inside its folder when it
// becomes part of a path: not empty, not "." or "..", no separator of any platform, no NUL.
inline bool staysInFolder(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

inline std::string texDataFolder(const std::string& persistent) {
    return persistent + "/TexData/";
}
inline std::string galleryFolder(const std::string& persistent) {
    return persistent + "/TexData/Gallery/";
}
inline std::string pageSnapshotPath(const std::string& persistent, const std::string& textureName) {
    return texDataFolder(persistent) + textureName + ".jpg";
}
inline std::string galleryPicturePath(const std::string& persistent, int n, const std::string& targetName) {
    return galleryFolder(persistent) + std::to_string(n) + "_" + pageNameOf(targetName) + "_.jpg";
}
inline std::string galleryMappingPath(const std::string& persistent, int n, const std::string& targetName) {
    return galleryFolder(persistent) + std::to_string(n) + "_" + pageNameOf(targetName) + "_.json";
}

}  // namespace brindle
