// Where the read-only content folder is on each platform, as a folder path and as the URL the
// web-request facility reads it from. Given a subfolder S ("Resources/InfoData/"):
//
//   Android    path = data path + "!/assets/" + S                 url = "jar:file://" + path, escaped
//   iOS        path = data path + "/Raw/" + S                      url = "file://" + path, escaped
//   macOS      path = data path + "/Data/StreamingAssets/" + S     url = "file:" + path
//   otherwise  path = data path + "/StreamingAssets/" + S          url = "file://" + path
//
// The path is never escaped. Escaping (escapeUriText) percent-encodes the bytes that may not
// stand in a URI and keeps its delimiters and existing %XX escapes.
#pragma once

#include <string>
#include <string_view>

#include "platform/device.hpp"
#include "platform/web.hpp"  // escapeUriText

namespace brindle {

struct ContentLocation {
    std::string path;
    std::string url;
};

ContentLocation contentLocation(PlatformKind platform, std::string_view dataPath, std::string_view subfolder);

}  // namespace brindle
