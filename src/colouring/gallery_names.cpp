/*
 * Turns gallery file names and entry names into checked parts, and puts a folder listing in
 * gallery order. A name is cut at its underscores, its number is read and its page is tested as a
 * path segment; the first test that fails returns an Error quoting the refused name. An entry name
 * is a picture name plus a list index, so its parser takes the index off and leaves the rest to
 * the picture parser. The functions share no state.
 */
#include "colouring/gallery_names.hpp"

#include <algorithm>
#include <charconv>

#include "base/log.hpp"

namespace brindle {

namespace {

constexpr std::string_view kPicture = ".jpg";

// Gives one field more than there are underscores, empty ones included: "7_Cat_.jpg" gives "7",
// "Cat" and ".jpg". The fields are views into the caller's text and must not outlive it.
std::vector<std::string_view> splitAtUnderscore(std::string_view text) {
    std::vector<std::string_view> fields;
    for (size_t at; (at = text.find('_')) != std::string_view::npos; text.remove_prefix(at + 1))
        fields.push_back(text.substr(0, at));
    fields.push_back(text);
    return fields;
}

// A non-negative decimal that an int holds, without sign or spaces.
bool readCount(std::string_view text, int& out) {
    if (text.empty()) return false;
    // from_chars would accept a leading minus, so only digits get that far; a value too large for
    // an int comes back as an error.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

bool isPlainSegment(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Where char is signed, the non-ASCII bytes of a UTF-8 name would be negative and fall
        // under 0x20; as unsigned values they pass.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

Error refused(std::string_view what, std::string_view name, std::string_view why) {
    return Error{std::string(what) + " '" + std::string(name) + "' " + std::string(why)};
}

}  // namespace

Result<GalleryPictureName> parseGalleryPictureName(std::string_view fileName) {
    const std::vector<std::string_view> fields = splitAtUnderscore(fileName);
    int number = 0;
    if (fields.size() != 3 || fields[2] != kPicture)
        return refused("gallery picture", fileName, "is not of the shape <n>_<page>_.jpg");
    if (!readCount(fields[0], number))
        return refused("gallery picture", fileName, "does not start with a save number");
    // The page is tested by itself too, because it becomes a file name of its own: "7_.._.jpg" is
    // a plain segment while its page ".." is not.
    if (!isPlainSegment(fields[1]) || !isPlainSegment(fileName))
        return refused("gallery picture", fileName, "names no page inside the gallery folder");
    return GalleryPictureName{std::string(fileName), std::string(fields[1]), number};
}

Result<GalleryEntryName> parseGalleryEntryName(std::string_view entryName) {
    // For "7_Cat_.jpg_3" the last underscore leaves "3" as the index and "7_Cat_.jpg" as the
    // picture.
    const size_t last = entryName.rfind('_');
    int index = 0;
    if (last == std::string_view::npos || !readCount(entryName.substr(last + 1), index))
        return refused("gallery entry", entryName, "does not end in a list index");
    Result<GalleryPictureName> picture = parseGalleryPictureName(entryName.substr(0, last));
    if (!picture) return picture.error();
    return GalleryEntryName{std::move(picture.value().picture), std::move(picture.value().page), index};
}

std::vector<FileEntry> galleryPicturesOldestFirst(std::vector<FileEntry> listing) {
    struct Picture {
        FileEntry file;
        int number;
    };
    std::vector<Picture> pictures;
    for (FileEntry& file : listing) {
        Result<GalleryPictureName> name = parseGalleryPictureName(file.name);
        if (!name) {
            logWarning("gallery: left out of the list: " + name.error().message);
            continue;
        }
        pictures.push_back({std::move(file), name.value().number});
    }
    // Pictures equal in both time and number keep their order from the listing.
    std::stable_sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        if (a.file.creationTime != b.file.creationTime) return a.file.creationTime < b.file.creationTime;
        return a.number < b.number;
    });
    std::vector<FileEntry> ordered;
    ordered.reserve(pictures.size());
    for (Picture& p : pictures) ordered.push_back(std::move(p.file));
    return ordered;
}

std::string galleryMappingName(const std::string& picture) {
    std::string mapping = picture;
    if (mapping.ends_with(kPicture)) mapping.resize(mapping.size() - kPicture.size());
    return mapping + ".json";
}

}  // namespace brindle
