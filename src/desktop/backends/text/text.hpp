// Brindle's text: right-to-left shaping, font fallback, layout and glyph rasterisation for the
// interface's labels. It knows nothing of scenes or components; the engine's text labels and
// the platform's right-to-left shaper service are thin bindings over these classes.
//
// What it does:
//   - `RtlShaper` turns logical-order Arabic, Persian and Hebrew into display form (bidi
//     reordering, Arabic presentation forms and lam-alef ligatures, mirrored brackets, digit
//     shapes, right-to-left or automatic base direction), optionally word-wrapped to a width.
//   - `FontLibrary` loads families of system fonts as fallback chains (Latin with Turkish,
//     Arabic, Persian, Hebrew, Hangul, kana and kanji by default), shapes with HarfBuzz, lays
//     text out in a box (wrapping at spaces, "\n", left/centre/right and top/middle/bottom
//     alignment, line spacing from the fonts), reports characters no font has, packs glyph
//     bitmaps into an 8-bit atlas for the renderer, and renders text into RGBA pictures.
//   - `fitsBox` says whether a layout shows all of its text in its box; `BestFit` finds the
//     largest size, down to a minimum, at which it does (labels that shrink to fit).
//
// What it does not do: the layout applies no bidi algorithm and no Arabic joining. It draws
// code points left to right exactly as given, so right-to-left text must go through the
// `RtlShaper` first, and a right-to-left text that needs wrapping must be wrapped there
// (`wrapToDisplay`), because wrapping display-order text would put the end of a sentence on
// its first line. Nothing here is thread-safe; use it from the main thread.
//
// In order of use:
//   1. `FontLibrary::load()` once at start (fonts are found under `defaultFontDirectories()`;
//      pass a `FontLibraryConfig` to choose folders and families). Check `library`, log the
//      `warnings` (fonts not found) and the `error` (nothing usable).
//   2. For a right-to-left language: `RtlShaper::toDisplay(text, {digits, base})`, or
//      `wrapToDisplay(text, width, style, fontLibrary, options).joined()` for a wrapped block.
//   3. `layoutText(displayText, style, box)` gives positioned glyphs and lines; keep it while
//      the text, style and box stay the same (a `LayoutCache` does that for labels drawn
//      every frame).
//   4. `placeGlyphs(layout)` rasterises what the atlas lacks and gives each glyph its region;
//      upload the atlas pages whose `pageRevision` changed, draw one quad per region (pen
//      position + bearing). When `atlasGeneration` changes, earlier regions are stale.
//   5. Or, for tests and screenshots, `renderToImage(text, style, width, height)`.
#pragma once

#include "best_fit.hpp"
#include "digit_format.hpp"
#include "font_library.hpp"
#include "font_sources.hpp"
#include "glyph_atlas.hpp"
#include "layout_cache.hpp"
#include "pixel_image.hpp"
#include "rtl_shaper.hpp"
#include "text_layout.hpp"
#include "text_measure.hpp"
#include "text_style.hpp"
