// The printable PDF: a cover for the parent, all cards at their real size, nine to an A4 sheet
// with cut marks, then every colouring page on its own A4 sheet; every sheet shows its number. Everything is
// drawn as vectors with the same code as the PNGs, so prints are sharp and match the tracked images exactly.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <vector>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/print_layout.hpp"

namespace brindle::content {

// Draws card sheet number `sheet` (from 0) in points (A4 = 595.3 x 841.9) from the origin.
void drawCardSheet(cairo_t* cr, const std::vector<CharacterDefinition>& characters, int sheet);

Status<> writePrintSheets(const std::vector<CharacterDefinition>& characters,
                          const std::filesystem::path& pdfPath);

}  // namespace brindle::content
