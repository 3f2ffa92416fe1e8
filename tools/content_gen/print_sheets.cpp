/*
 * Builds the whole print file in memory as one cairo PDF and writes it to disk only after cairo
 * reports success. The sheets are drawn in the order their printed numbers promise: cover, card
 * sheets, showcase, colouring pages. The PDF surface works in points, so drawings made in print
 * pixels are scaled down inside a save and restore pair, which keeps the scale from leaking into
 * the next sheet.
 */
#include "content_gen/print_sheets.hpp"

#include <cairo-pdf.h>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/card_renderer.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/print_cover.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/showcase_card.hpp"

namespace brindle::content {

namespace {

constexpr double kPointsPerMm = 72.0 / kMillimetresPerInch;
constexpr double kPageWidthPt = kPageWidthMm * kPointsPerMm;
constexpr double kPageHeightPt = kPageHeightMm * kPointsPerMm;
constexpr double kGapPt = 4.0 * kPointsPerMm;
constexpr double kCutMarkPt = 3.0 * kPointsPerMm;

// Cairo calls this with each piece of the PDF as it is produced; closure is the byte vector given
// when the surface was created.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void drawCutMarks(cairo_t* cr, double x, double y, double w, double h) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.4);
    const double corners[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    for (const auto& c : corners) {
        // The signs point away from the card. Comparing doubles exactly is sound here because the
        // corners are copies of x and y. Each mark starts 0.5 points off the corner and ends 9.0
        // points out, short of the next card 11.3 points away.
        const double sx = c[0] == x ? -1 : 1, sy = c[1] == y ? -1 : 1;
        cairo_move_to(cr, c[0] + sx * 0.5, c[1]);
        cairo_line_to(cr, c[0] + sx * (0.5 + kCutMarkPt), c[1]);
        cairo_move_to(cr, c[0], c[1] + sy * 0.5);
        cairo_line_to(cr, c[0], c[1] + sy * (0.5 + kCutMarkPt));
    }
    cairo_stroke(cr);
}

}  // namespace

void drawCardSheet(cairo_t* cr, const std::vector<CharacterDefinition>& characters, int sheet) {
    const double cardW = kCardWidthMm * kPointsPerMm, cardH = kCardHeightMm * kPointsPerMm;
    // Three cards and two gaps measure 3 * 63 + 2 * 4 = 197 mm across and 272 mm down, leaving
    // margins of 6.5 mm and 12.5 mm.
    const double left = (kPageWidthPt - (3 * cardW + 2 * kGapPt)) / 2;
    const double top = (kPageHeightPt - (3 * cardH + 2 * kGapPt)) / 2;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int slot = 0; slot < kCardsPerSheet; ++slot) {
        const std::size_t index = static_cast<std::size_t>(sheet * kCardsPerSheet + slot);
        // The last sheet may be partly filled, so its remaining slots stay blank.
        if (index >= characters.size()) break;
        const double x = left + (slot % 3) * (cardW + kGapPt), y = top + (slot / 3) * (cardH + kGapPt);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The card's pixel grid at 300 dpi, scaled to points, keeps the printed size exact.
        cairo_scale(cr, cardW / kCardWidthPx, cardH / kCardHeightPx);
        drawCard(cr, characters[index]);
        cairo_restore(cr);
        drawCutMarks(cr, x, y, cardW, cardH);
    }
    drawSheetNumber(cr, 2 + sheet);
}

Status<> writePrintSheets(const std::vector<CharacterDefinition>& characters,
                          const std::filesystem::path& pdfPath) {
    // Declared outside the block so that it outlives the surface, which writes into it until it is
    // finished.
    std::vector<std::uint8_t> bytes;
    {
        SurfaceHandle pdf(
            cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidthPt, kPageHeightPt));
        // A fixed date keeps the file the same from build to build.
        cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATE_DATE, "2024-01-01T00:00:00Z");
        cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE,
                                       "Brindle cards and colouring pages");
        ContextHandle cr(cairo_create(pdf.get()));
        drawPrintCover(cr.get(), characters);
        cairo_show_page(cr.get());
        // Rounds up, so 10 characters need (10 + 8) / 9 = 2 sheets. The cover counts with
        // kCharacterCount instead, so its numbers are right when the list holds exactly that many.
        const int sheets = static_cast<int>((characters.size() + kCardsPerSheet - 1) / kCardsPerSheet);
        for (int sheet = 0; sheet < sheets; ++sheet) {
            drawCardSheet(cr.get(), characters, sheet);
            cairo_show_page(cr.get());
        }
        addShowcasePage(cr.get(), characters);
        for (const auto& character : characters) {
            cairo_save(cr.get());
            cairo_scale(cr.get(), kPageWidthPt / kPageWidthPx, kPageHeightPt / kPageHeightPx);
            drawPage(cr.get(), character, PageStyle::LineArt);
            cairo_restore(cr.get());
            cairo_show_page(cr.get());
        }
        // Finishing pushes out the rest of the PDF, so the status is read after it and the bytes
        // are complete before they are written.
        cairo_surface_finish(pdf.get());
        if (cairo_surface_status(pdf.get()) != CAIRO_STATUS_SUCCESS) {
            return Error{pdfPath.string() + ": " + cairo_status_to_string(cairo_surface_status(pdf.get()))};
        }
    }
    return writeFileAtomically(pdfPath, bytes);
}

}  // namespace brindle::content
