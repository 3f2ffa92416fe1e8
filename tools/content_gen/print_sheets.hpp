// The printable PDF: all cards at their real size, nine to an A4 sheet with cut marks, then every
// colouring page on its own A4 sheet. Everything is drawn as vectors with the same code as the
// PNGs, so prints are sharp and match the tracked images exactly.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <vector>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"

namespace brindle::content {

inline constexpr int kCardsPerSheet = 9;

// Draws card sheet number `sheet` (from 0) in points (A4 = 595.3 x 841.9) from the origin.
void drawCardSheet(cairo_t* cr, const std::vector<CharacterDefinition>& characters, int sheet);

Status<> writePrintSheets(const std::vector<CharacterDefinition>& characters,
                          const std::filesystem::path& pdfPath);

}  // namespace brindle::content
