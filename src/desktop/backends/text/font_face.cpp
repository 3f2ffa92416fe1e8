/*
 * Opens one face of a font file, accepts it only with scalable outlines and a Unicode character
 * map, and wraps it in a HarfBuzz font over the same FT_Face. The current size is state of that
 * shared face, so useSize has to come before metrics or any shaping.
 */
#include "font_face.hpp"

#include <hb-ft.h>

#include <utility>

namespace brindle::text {

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

std::variant<std::unique_ptr<FontFace>, std::string> FontFace::open(const FreeTypeLibrary& library,
                                                                    const std::filesystem::path& file,
                                                                    int faceIndex) {
    if (!library.valid()) return std::string("FreeType could not be initialised");
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(library.handle(), file.c_str(), faceIndex, &face);
    if (error != 0) {
        return "cannot open font " + file.string() + " face " + std::to_string(faceIndex) +
               " (FreeType error " + std::to_string(error) + ")";
    }
    if (!FT_IS_SCALABLE(face)) {
        // No FontFace owns the face yet, so each early return from here on has to release it.
        FT_Done_Face(face);
        return "font " + file.string() + " has no scalable outlines";
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return "font " + file.string() + " has no Unicode character map";
    }
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(font, kGlyphLoadFlags);
    // The hb font holds its own reference now; ours is released when the wrapper goes.
    return std::unique_ptr<FontFace>(new FontFace(face, font, file));
}

FontFace::FontFace(FT_Face face, hb_font_t* font, std::filesystem::path file)
    : face_(face), font_(font), file_(std::move(file)) {}

FontFace::~FontFace() {
    // The HarfBuzz font and this object each hold a reference, and FreeType frees the face when
    // the second one is dropped.
    hb_font_destroy(font_);
    FT_Done_Face(face_);
}

std::string FontFace::familyName() const {
    // FreeType leaves the name null when the font has none, and a std::string must not be built
    // from null.
    return face_->family_name != nullptr ? face_->family_name : "";
}

unsigned FontFace::glyphFor(char32_t codePoint) const {
    return FT_Get_Char_Index(face_, static_cast<FT_ULong>(codePoint));
}

void FontFace::useSize(int size26_6) {
    if (size26_6 == size26_6_) return;
    // At 72 dpi a point equals a pixel, so 16 px is passed as 1024. On failure the recorded size
    // stays as it was, and the next call tries again.
    if (FT_Set_Char_Size(face_, 0, size26_6, 72, 72) != 0) return;
    size26_6_ = size26_6;
    // HarfBuzz keeps its own scale taken from the face and would go on shaping at the old size
    // without this call.
    hb_ft_font_changed(font_);
}

FaceMetrics FontFace::metrics() const {
    const FT_Size_Metrics& m = face_->size->metrics;
    FaceMetrics metrics;
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
    // FreeType gives the descender as negative below the baseline: -320 becomes 5 px.
    metrics.descender = static_cast<float>(-m.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    // Keeps neighbouring lines from overlapping: ascender 15 and descender 5 with a height of 18
    // give 20.
    if (metrics.lineHeight < metrics.ascender + metrics.descender) {
        metrics.lineHeight = metrics.ascender + metrics.descender;
    }
    return metrics;
}

int syntheticBoldStrength26_6(int size26_6) {
    // Integer division: 16 px is 1024 / 24 = 42, about 0.66 px.
    return size26_6 / 24;
}

}  // namespace brindle::text
