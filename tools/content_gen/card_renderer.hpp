// The printable card of a character (63 x 88 mm): a small coloured picture of the character in
// front of its page's setting, its number in the corner and its English name in big letters on
// a banner, inside an edge of the character's colour.
#pragma once

#include <cairo.h>

#include <filesystem>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"

namespace brindle::content {

// Draws the card in print pixels (kCardWidthPx x kCardHeightPx) from the context's origin.
void drawCard(cairo_t* cr, const CharacterDefinition& character);

// Writes <streamingAssets>/cards/<stem>.png.
Status<> writeCardImage(const CharacterDefinition& character, const std::filesystem::path& streamingAssets);

std::string cardImagePath(const CharacterDefinition& character);  // "cards/00_astronaut.png"

}  // namespace brindle::content
