// One font file face, opened with FreeType and wrapped for HarfBuzz. Faces are shared by every
// size: `useSize` switches the face to a pixel size before it is measured, shaped or drawn.
// Internal to the font engine; not thread-safe.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace brindle::text {

// Owns the FreeType library; it must outlive every face opened with it.
class FreeTypeLibrary {
  public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library handle() const { return library_; }
    bool valid() const { return library_ != nullptr; }

  private:
    FT_Library library_ = nullptr;
};

struct FaceMetrics {
    float ascender = 0.0f;    // pixels above the baseline
    float descender = 0.0f;   // pixels below the baseline (positive)
    float lineHeight = 0.0f;  // baseline-to-baseline distance
};

class FontFace {
  public:
    // A face, or the reason it could not be opened.
    static std::variant<std::unique_ptr<FontFace>, std::string> open(const FreeTypeLibrary& library,
                                                                     const std::filesystem::path& file,
                                                                     int faceIndex);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& file() const { return file_; }
    std::string familyName() const;

    // Glyph index of a code point, 0 when the face has none.
    unsigned glyphFor(char32_t codePoint) const;
    bool hasGlyph(char32_t codePoint) const { return glyphFor(codePoint) != 0; }

    // Sizes are kept in 1/64 pixel, the unit FreeType uses.
    void useSize(int size26_6);
    FaceMetrics metrics() const;

    FT_Face ftFace() const { return face_; }
    hb_font_t* hbFont() const { return font_; }

  private:
    FontFace(FT_Face face, hb_font_t* font, std::filesystem::path file);

    FT_Face face_ = nullptr;
    hb_font_t* font_ = nullptr;
    std::filesystem::path file_;
    int size26_6_ = 0;
};

// FreeType's usual synthetic-bold strength: a 24th of the em, in 1/64 pixel.
int syntheticBoldStrength26_6(int size26_6);

// Hinting is off everywhere so that advances measured for layout match the drawn glyphs.
inline constexpr FT_Int32 kGlyphLoadFlags = FT_LOAD_NO_HINTING;

}  // namespace brindle::text
