// Where the application's read-only data (the folder holding StreamingAssets/) is when neither
// --app-data nor BRINDLE_APP_DATA names it, and the application data path the components see.
//
// Installed, the executable is <prefix>/bin/brindle and its data <prefix>/share/brindle; run from
// its build, the data is the build tree it was built in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace brindle {

// The folder holding the running executable (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path executableFolder();

// `executableFolder`/../share/brindle when it holds StreamingAssets/.
std::optional<std::filesystem::path> installedAppDataFolder(const std::filesystem::path& executableFolder);

// The installed data when there is some beside the executable, else `buildTree`.
std::string defaultAppDataFolder(const std::filesystem::path& executableFolder, const std::string& buildTree);

// The application data path for the components: `appData` itself, except for installed data.
// On the desktop the components keep a folder of their own beside StreamingAssets/ (the gallery's),
// and an installed run writes nothing under its prefix, so they get `persistent`/application/
// whose StreamingAssets is a link to the installed one (made, or mended when it points elsewhere).
// An error when something else stands where the link goes.
Result<std::string> componentDataPath(const std::string& appData,
                                      const std::filesystem::path& executableFolder,
                                      const std::string& persistent);

}  // namespace brindle
