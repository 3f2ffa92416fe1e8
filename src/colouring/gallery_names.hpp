// The names of the colouring gallery and the file names they stand for.
//
//   gallery picture   <n>_<page>_.jpg          7_Cat_.jpg   (its mapping file: 7_Cat_.json)
//   gallery entry     <picture>_<list index>   7_Cat_.jpg_3
// <n> and the list index are decimal numbers, <page> a page name (no "_"). These names reach the
// gallery from the folder listing, from entry objects and from the setting "selectdeleteobject",
// and each becomes a path under the gallery folder (or, for the page snapshot, under TexData/).
// A name that does not have the shape is refused with the reason, so nothing built from it can
// leave the folder: a page or picture name is one plain path segment, never "." or "..", and
// holds no "/", "\" or control character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/file_system.hpp"

namespace brindle {

struct GalleryPictureName {
    std::string picture;  // "7_Cat_.jpg"
    std::string page;     // "Cat"
    int number = 0;       // 7
};

struct GalleryEntryName {
    std::string picture;  // "7_Cat_.jpg"
    std::string page;     // "Cat"
    int index = 0;        // 3
};

Result<GalleryPictureName> parseGalleryPictureName(std::string_view fileName);
Result<GalleryEntryName> parseGalleryEntryName(std::string_view entryName);

// The gallery pictures of a folder listing in the gallery's order, oldest first: by creation
// time, then (saves within the same second of the file system's clock) by save number, which
// grows with each save. Names not of the gallery's shape are left out, each with a log line.
std::vector<FileEntry> galleryPicturesOldestFirst(std::vector<FileEntry> listing);

// The mapping file of a picture: "7_Cat_.jpg" gives "7_Cat_.json".
std::string galleryMappingName(const std::string& picture);

}  // namespace brindle
