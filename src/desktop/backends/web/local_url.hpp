// Reads "file:" URLs and "jar:file:" URLs (an entry inside a zip archive, as an Android
// package's content folder is addressed) without any network:
//   file:///abs/path   file://localhost/abs/path   file:/abs/path
//   jar:file:///abs/archive.apk!/assets/Resources/InfoData/brindle_english_desc.json
// Paths and entry names may be percent-escaped (they are decoded first).
#pragma once

#include <cstdint>
#include <string_view>

#include "web_request.hpp"

namespace brindle::web {

bool isLocalUrl(std::string_view url);

// Reads the URL's bytes, refusing more than `maxBytes`.
WebResponse readLocalUrl(std::string_view url, std::uint64_t maxBytes);

}  // namespace brindle::web
