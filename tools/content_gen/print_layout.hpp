// Physical sizes of the printed material. Drawings are made in print pixels at 300 dots per
// inch, so the same drawing code fills a PNG (one unit = one pixel) and a PDF (scaled to points).
#pragma once

#include "content_gen/character_catalog.hpp"

namespace brindle::content {

inline constexpr double kPrintDpi = 300.0;
inline constexpr double kMillimetresPerInch = 25.4;

constexpr int pixelsForMillimetres(double millimetres) {
    // Sizes are positive, so adding one half rounds to nearest; std::lround is not constexpr.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<int>(millimetres / kMillimetresPerInch * kPrintDpi + 0.5);
}

inline constexpr double kCardWidthMm = 63.0, kCardHeightMm = 88.0;
inline constexpr double kPageWidthMm = 210.0, kPageHeightMm = 297.0;
inline constexpr int kCardWidthPx = pixelsForMillimetres(kCardWidthMm);    // 744
inline constexpr int kCardHeightPx = pixelsForMillimetres(kCardHeightMm);  // 1039
inline constexpr int kPageWidthPx = pixelsForMillimetres(kPageWidthMm);    // 2480
inline constexpr int kPageHeightPx = pixelsForMillimetres(kPageHeightMm);  // 3508

// The print file: the cover, the card sheets, the showcase card on a sheet of its own, then one
// colouring page per character in board order. Sheets are numbered from 1, as a PDF viewer shows
// them.
inline constexpr int kCardsPerSheet = 9;
inline constexpr int kCardSheetCount = (kCharacterCount + kCardsPerSheet - 1) / kCardsPerSheet;
inline constexpr int kShowcaseSheet = 1 + kCardSheetCount + 1;
inline constexpr int kFirstColouringSheet = kShowcaseSheet + 1;

inline int colouringSheetNumber(const CharacterDefinition& character) {
    return kFirstColouringSheet + character.index;
}

}  // namespace brindle::content
