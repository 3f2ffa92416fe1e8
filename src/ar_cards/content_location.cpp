/*
 * Joins the data path, the platform's content folder and the subfolder into a path and its URL; no
 * slash is added after the subfolder, so it must bring its own.
 */
#include "ar_cards/content_location.hpp"

namespace brindle {

ContentLocation contentLocation(PlatformKind platform, std::string_view dataPath,
                                std::string_view subfolder) {
    const std::string base(dataPath);
    const std::string sub(subfolder);
    switch (platform) {
        case PlatformKind::Android: {
            std::string path = base + "!/assets/" + sub;
            // Escaped after joining: a space in the data path becomes %20 in the URL and stays a
            // space in path.
            return {path, escapeUriText("jar:file://" + path)};
        }
        case PlatformKind::IOS: {
            std::string path = base + "/Raw/" + sub;
            return {path, escapeUriText("file://" + path)};
        }
        case PlatformKind::MacPlayer: {
            std::string path = base + "/Data/StreamingAssets/" + sub;
            return {path, "file:" + path};
        }
        case PlatformKind::Editor:
        case PlatformKind::Desktop:
            break;
    }
    std::string path = base + "/StreamingAssets/" + sub;
    return {path, "file://" + path};
}

}  // namespace brindle
