// The printed showcase card (the card size of the character cards) and the pictures of its
// carousel: for each of the first kShowcaseObjectCount characters a title picture (its English name
// on a banner) and a link-button picture (an arrow pointing out, in a colour of its own, with no
// words, so it serves every language). The content index lists them under "showcase".
#pragma once

#include <cairo.h>

#include <filesystem>
#include <vector>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/json_io.hpp"

namespace brindle::content {

inline constexpr int kShowcaseObjectCount = 3;
inline constexpr int kShowcaseTitleWidthPx = 512, kShowcaseTitleHeightPx = 128;
inline constexpr int kShowcaseLinkSidePx = 128;

// Draws the card in print pixels (kCardWidthPx x kCardHeightPx) from the context's origin.
void drawShowcaseCard(cairo_t* cr, const std::vector<CharacterDefinition>& characters);

// Writes cards/showcase.png and the carousel's pictures under showcase/.
Status<> writeShowcaseImages(const std::vector<CharacterDefinition>& characters,
                             const std::filesystem::path& streamingAssets);

// A page of the print sheets with the showcase card alone, with its cut line; ends the page.
void addShowcasePage(cairo_t* cr, const std::vector<CharacterDefinition>& characters);

// The content index entry: {"target", "card", "card_width_m", "objects": [{"character", "title",
// "link_picture"}, ...]}.
Json showcaseIndexEntry(const std::vector<CharacterDefinition>& characters);

}  // namespace brindle::content
