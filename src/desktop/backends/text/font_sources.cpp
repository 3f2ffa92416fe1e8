/*
 * Builds the default search folders and fallback chains, and turns a list of folders into a lookup
 * from file name to path. The index walks the disk once, in its constructor; `find` then reads the
 * map and touches the disk only for an absolute path. File-system errors are taken as
 * `std::error_code`, so an absent folder means fewer fonts rather than an exception.
 */
#include "font_sources.hpp"

#include <cstdlib>
#include <system_error>

namespace brindle::text {

std::vector<std::filesystem::path> defaultFontDirectories() {
    std::vector<std::filesystem::path> directories{"/usr/share/fonts", "/usr/local/share/fonts"};
    // An empty variable counts as unset. HOME is consulted only when XDG_DATA_HOME gives nothing,
    // so at most one user folder is added.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome != '\0') {
        directories.emplace_back(std::filesystem::path(dataHome) / "fonts");
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        directories.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    return directories;
}

namespace {

// Extensions match in all-lower or all-upper case, so `A.TTF` is indexed and `A.Ttf` is skipped.
bool isFontFile(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc" || extension == ".TTF" ||
           extension == ".OTF" || extension == ".TTC";
}

FallbackFont regularAndBold(const char* regular, const char* bold, int faceIndex = 0) {
    FallbackFont font;
    font.regular.file = regular;
    font.regular.faceIndex = faceIndex;
    // The optional must hold a value before its members can be written through `->`.
    font.bold = FontFileRef{};
    font.bold->file = bold;
    font.bold->faceIndex = faceIndex;
    return font;
}

}  // namespace

std::vector<FontFamilyDefinition> defaultFontFamilies() {
    // The CJK collections hold one face per region, each with every Hangul syllable, kana and
    // ideograph; face 0 is the Japanese one, so kanji take their Japanese shapes and Hangul
    // (the same in every region) comes along.
    const FallbackFont dejaVuSans = regularAndBold("DejaVuSans.ttf", "DejaVuSans-Bold.ttf");
    FontFamilyDefinition sans;
    sans.name = "sans";
    sans.chain = {regularAndBold("NotoSans-Regular.ttf", "NotoSans-Bold.ttf"),
                  regularAndBold("NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"),
                  regularAndBold("NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf"),
                  regularAndBold("NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0), dejaVuSans};
    FontFamilyDefinition serif;
    serif.name = "serif";
    serif.chain = {regularAndBold("NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf"),
                   regularAndBold("NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf"),
                   regularAndBold("NotoSerifHebrew-Regular.ttf", "NotoSerifHebrew-Bold.ttf"),
                   regularAndBold("NotoSerifCJK-Regular.ttc", "NotoSerifCJK-Bold.ttc", 0),
                   regularAndBold("DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"),
                   dejaVuSans};
    return {sans, serif};
}

FontFileIndex::FontFileIndex(const std::vector<std::filesystem::path>& directories) {
    namespace fs = std::filesystem;
    // Counts directory entries of every kind, not just fonts, and runs on across the folders; at
    // the limit the index keeps what it has so far.
    std::size_t seen = 0;
    for (const fs::path& directory : directories) {
        std::error_code error;
        // A folder that cannot be opened sets `error`, which skips the loop and moves on to the
        // next folder.
        fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (++seen > kMaxFiles) return;
            // Entries directly in the folder have depth 0, so files at depth 8 are still indexed
            // but directories there are not entered.
            if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
            std::error_code statError;
            if (!it->is_regular_file(statError) || !isFontFile(it->path())) continue;
            // Earlier folders win, as a path list does.
            byName_.try_emplace(it->path().filename().string(), it->path());
        }
    }
}

std::optional<std::filesystem::path> FontFileIndex::find(const std::string& fileOrPath) const {
    const std::filesystem::path path(fileOrPath);
    // An absolute path bypasses the index, so it may lie outside the search folders.
    if (path.is_absolute()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
        return std::nullopt;
    }
    const auto found = byName_.find(fileOrPath);
    if (found == byName_.end()) return std::nullopt;
    return found->second;
}

}  // namespace brindle::text
