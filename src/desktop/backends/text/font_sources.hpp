// Where fonts come from: named families, each an ordered fallback chain of font files, and
// the folders those files are looked up in. The defaults name Debian's Noto and DejaVu files
// so that Latin (Turkish included), Arabic, Persian, Hebrew, Hangul, kana and kanji all have a
// face; another system or a test passes its own folders and families.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace brindle::text {

struct FontFileRef {
    std::string file{};  // a file name looked up in the search folders, or an absolute path
    int faceIndex = 0;   // face inside a collection (.ttc)
};

struct FallbackFont {
    FontFileRef regular{};
    std::optional<FontFileRef> bold{};  // without it, bold text emboldens the regular face
};

struct FontFamilyDefinition {
    std::string name{};
    std::vector<FallbackFont> chain{};  // a code point is drawn by the first font that has it
};

// Debian's system font folders and the user's own ($XDG_DATA_HOME/fonts, ~/.local/share/fonts).
std::vector<std::filesystem::path> defaultFontDirectories();

// "sans" (the default family: Noto Sans, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans CJK,
// then DejaVu Sans for whatever is left) and "serif".
std::vector<FontFamilyDefinition> defaultFontFamilies();

// File name -> path for every font file under some folders, found by one bounded walk.
class FontFileIndex {
  public:
    static constexpr std::size_t kMaxFiles = 100000;
    static constexpr int kMaxDepth = 8;

    explicit FontFileIndex(const std::vector<std::filesystem::path>& directories);
    std::optional<std::filesystem::path> find(const std::string& fileOrPath) const;

  private:
    std::unordered_map<std::string, std::filesystem::path> byName_{};
};

}  // namespace brindle::text
