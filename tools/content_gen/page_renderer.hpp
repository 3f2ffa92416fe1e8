// The colouring page of a character (A4 portrait): a dense black-and-white seeded frame that
// stays trackable however the inside is coloured, the character as black line art with white
// inside, and its name in hollow letters. The coloured variant fills the drawing as a child
// might, for tests and the virtual desk.
#pragma once

#include <cairo.h>

#include <filesystem>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/figure_painter.hpp"

namespace brindle::content {

enum class PageStyle { LineArt, Coloured };

// Where the figure sits on the page, in print pixels (shared with the page's 3D model).
FigurePlacement pageFigurePlacement(const Figure& figure);

void drawPage(cairo_t* cr, const CharacterDefinition& character, PageStyle style);

// Writes <streamingAssets>/pages/<stem>.png or pages/coloured/<stem>.png.
Status<> writePageImage(const CharacterDefinition& character, PageStyle style,
                        const std::filesystem::path& streamingAssets);

std::string pageImagePath(const CharacterDefinition& character, PageStyle style);

}  // namespace brindle::content
