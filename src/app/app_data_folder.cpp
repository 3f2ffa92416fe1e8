/*
 * Finds the application's read-only data from where the running executable stands, and picks the
 * data path the components are given. The executable's folder leads to the installed data, whose
 * presence decides between it and the build tree. For a run on installed data, a folder with a
 * link to StreamingAssets is made under the persistent one, so that components can write beside
 * it.
 */
#include "app/app_data_folder.hpp"

namespace fs = std::filesystem;

namespace brindle {

fs::path executableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

std::optional<fs::path> installedAppDataFolder(const fs::path& executableFolder) {
    if (executableFolder.empty()) return std::nullopt;
    // Normalised as text alone: /usr/bin gives /usr/share/brindle.
    const fs::path data = (executableFolder / ".." / "share" / "brindle").lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(data / "StreamingAssets", ec)) return std::nullopt;
    return data;
}

std::string defaultAppDataFolder(const fs::path& executableFolder, const std::string& buildTree) {
    const std::optional<fs::path> installed = installedAppDataFolder(executableFolder);
    return installed ? installed->string() : buildTree;
}

Result<std::string> componentDataPath(const std::string& appData, const fs::path& executableFolder,
                                      const std::string& persistent) {
    const std::optional<fs::path> installed = installedAppDataFolder(executableFolder);
    std::error_code ec;
    // Compared as places on disk, so another spelling of the installed folder still matches. A
    // path that cannot be compared counts as different and is returned as it is.
    if (!installed || !fs::equivalent(*installed, appData, ec)) return appData;

    const fs::path own = fs::path(persistent) / "application";
    const fs::path link = own / "StreamingAssets";
    const fs::path target = fs::absolute(*installed / "StreamingAssets", ec);
    if (ec) return Error{"cannot resolve " + (*installed / "StreamingAssets").string() + ": " + ec.message()};
    // Looks at the link itself without following it, so a link whose target is gone is still found
    // and replaced.
    const fs::file_status status = fs::symlink_status(link, ec);
    if (fs::is_symlink(status)) {
        if (fs::read_symlink(link, ec) == target && !ec) return own.string();
        fs::remove(link, ec);
    } else if (fs::exists(status)) {
        return Error{link.string() + " is in the way of the link to the installed content"};
    }
    fs::create_directories(own, ec);
    if (!ec) fs::create_directory_symlink(target, link, ec);
    // Another run starting at the same moment may have made the same link first.
    std::error_code read;
    // The link counts as made if it now points at the target, whoever made it; an unreadable link
    // gives an empty path, which never matches.
    if (ec && fs::read_symlink(link, read) != target)
        return Error{"cannot link " + link.string() + " to " + target.string() + ": " + ec.message()};
    return own.string();
}

}  // namespace brindle
