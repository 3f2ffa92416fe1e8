#include "ar_cards/content_location.hpp"

namespace brindle {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool mayStandInUri(unsigned char c) {
    constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// The system folders include only platform headers, so this is a small copy of the web
// backend's rule rather than a link to it; both follow RFC 3986.
std::string escapeUriText(std::string_view uri) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(uri.size());
    for (size_t i = 0; i < uri.size(); ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        const bool startsEscape =
            c == '%' && i + 2 < uri.size() && isHexDigit(uri[i + 1]) && isHexDigit(uri[i + 2]);
        if (mayStandInUri(c) || startsEscape) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

ContentLocation contentLocation(PlatformKind platform, std::string_view dataPath,
                                std::string_view subfolder) {
    const std::string base(dataPath);
    const std::string sub(subfolder);
    switch (platform) {
        case PlatformKind::Android: {
            std::string path = base + "!/assets/" + sub;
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
