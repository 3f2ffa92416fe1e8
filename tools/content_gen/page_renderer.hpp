// The colouring page of a character (A4 portrait): the character as black line art standing in
// the setting of its occupation, a frame of the occupation's little objects with the page's
// number in solid ink, and the name in white on a band of ink: what is printed for good, the same on a
// coloured copy, so the tracker finds a page however it was coloured. The coloured variant crayons
// the picture in as a child might (hatched fills, strokes over the lines), for tests and the
// virtual desk.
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
