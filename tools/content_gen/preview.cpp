/*
 * Writes a set of PNG previews for one chosen character, plus a sheet of all the models. The card
 * sheet and the two pages are drawn afresh through cairo, while the model views are rasterised
 * from the meshes and textures found in the streaming assets, which must therefore exist
 * beforehand. The steps run in turn and the first failure ends the run, leaving the pictures
 * already written in place.
 */
#include "content_gen/preview.hpp"

#include "content_gen/cairo_handles.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/output_checks.hpp"
#include "content_gen/page_relief.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/print_sheets.hpp"
#include "content_gen/software_rasteriser.hpp"

namespace brindle::content {

namespace {

// Unpacks cairo's 32-bit pixels into the three bytes the rasteriser's image holds, dropping the
// top byte: 0xffff8000 becomes 255, 128, 0. Rows are found by stride, as cairo sets the distance
// between them.
Result<RgbImage> readTexture(const std::filesystem::path& path) {
    auto surface = readPng(path);
    if (!surface.ok()) return surface.error();
    cairo_surface_t* s = surface.value().get();
    RgbImage image{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), {}};
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    image.rgb.reserve(static_cast<std::size_t>(image.width * image.height * 3));
    for (int y = 0; y < image.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            image.rgb.push_back(static_cast<std::uint8_t>(row[x] >> 16));
            image.rgb.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            image.rgb.push_back(static_cast<std::uint8_t>(row[x]));
        }
    }
    return image;
}

// Collects every part's mesh of model.json with its place in the rest pose.
Status<> collectParts(const Json& node, const Vec3& parentPlace, const std::filesystem::path& assets,
                      std::vector<std::pair<Mesh, Vec3>>& parts) {
    // Places add up down the tree, and only positions count: under a parent at (0, 1, 0), a child
    // with localPosition (0.2, 0.5, 0) lands at (0.2, 1.5, 0). A node without a valid position
    // stays at its parent's place.
    Vec3 place = parentPlace;
    if (node.contains("localPosition") && node["localPosition"].is_array() &&
        node["localPosition"].size() == 3) {
        for (std::size_t i = 0; i < 3; ++i) place[i] += node["localPosition"][i].get<double>();
    }
    // A node without a mesh adds nothing itself but still passes its place on to its children.
    if (node.contains("mesh") && node["mesh"].is_string()) {
        auto mesh = readObj(assets / node["mesh"].get<std::string>());
        if (!mesh.ok()) return mesh.status();
        parts.emplace_back(std::move(mesh).value(), place);
    }
    // A missing list counts as empty, which ends the recursion; the first mesh that cannot be read
    // stops the whole walk.
    for (const auto& child : node.value("children", Json::array())) {
        if (Status<> s = collectParts(child, place, assets, parts); !s.ok()) return s;
    }
    return {};
}

// Reads model.json from the folder, gathers its meshes and texture and rasterises them. The mesh
// and texture paths inside the file are taken relative to the assets folder, not to the model's
// own.
Result<RgbImage> drawModel(const std::filesystem::path& assets, const std::string& folder,
                           const ViewSettings& view) {
    auto model = readJsonFile(assets / folder / "model.json");
    if (!model.ok()) return model.error();
    std::vector<std::pair<Mesh, Vec3>> parts;
    if (Status<> s = collectParts(model.value().value("root", Json::object()), {0, 0, 0}, assets, parts);
        !s.ok()) {
        return s.error();
    }
    auto texture = readTexture(assets / model.value().value("texture", std::string()));
    if (!texture.ok()) return texture.error();
    std::vector<DrawItem> items;
    // Pointers are taken only now that parts is complete: while it was still growing, a
    // reallocation would have moved the meshes and left earlier pointers dangling.
    for (const auto& [mesh, place] : parts) items.push_back({&mesh, place});
    return rasterise(items, texture.value(), view);
}

Status<> renderModel(const std::filesystem::path& assets, const std::string& folder,
                     const std::filesystem::path& out) {
    auto image = drawModel(assets, folder, ViewSettings{});
    if (!image.ok()) return image.status();
    return writeRgbPng(out, image.value().width, image.value().height, image.value().rgb);
}

// Every character's model seen from its left and from its right side, in board order, the two
// views side by side, six characters to a row: the views in which occupations are hardest to
// tell apart.
Status<> renderModelSheet(const std::filesystem::path& assets,
                          const std::vector<CharacterDefinition>& characters,
                          const std::filesystem::path& out) {
    constexpr int kColumns = 12;
    ViewSettings view;
    view.width = 150;
    view.height = 210;
    view.pitchDegrees = 5;
    const int cells = 2 * static_cast<int>(characters.size());
    // Rounds up, so a part-filled last row still gets its space: 20 characters make 40 cells and
    // (40 + 11) / 12 = 4 rows.
    const int rows = (cells + kColumns - 1) / kColumns;
    RgbImage sheet{kColumns * view.width, rows * view.height, {}};
    // White from the start, because the cells left over in the last row are never painted.
    sheet.rgb.assign(static_cast<std::size_t>(sheet.width * sheet.height * 3), 255);
    for (int cell = 0; cell < cells; ++cell) {
        // Even cells show one side and odd cells the other, so cell / 2 is the character. Cell 13
        // is character 6 at -90 degrees, with its corner at x = 150, y = 210.
        view.yawDegrees = cell % 2 == 0 ? 90 : -90;
        auto image =
            drawModel(assets, "models/" + characters[static_cast<std::size_t>(cell / 2)].fileStem(), view);
        if (!image.ok()) return image.status();
        const int left = cell % kColumns * view.width, top = cell / kColumns * view.height;
        for (int y = 0; y < view.height; ++y) {
            const auto from = image.value().rgb.begin() + static_cast<std::ptrdiff_t>(y * view.width * 3);
            // Copies one pixel row at a time, since a row of the sheet is twelve cells wide and
            // the cell's rows are not adjacent in it.
            std::copy(from, from + view.width * 3,
                      sheet.rgb.begin() + static_cast<std::ptrdiff_t>(((top + y) * sheet.width + left) * 3));
        }
    }
    return writeRgbPng(out, sheet.width, sheet.height, sheet.rgb);
}

Status<> renderPageModel(const std::filesystem::path& assets, const CharacterDefinition& character,
                         const std::filesystem::path& out) {
    auto mesh = readObj(assets / pageModelPath(character));
    if (!mesh.ok()) return mesh.status();
    std::filesystem::path picture = assets / pageImagePath(character, PageStyle::Coloured);
    // The coloured picture is preferred; the line art stands in when no coloured file exists.
    if (!std::filesystem::exists(picture)) picture = assets / pageImagePath(character, PageStyle::LineArt);
    auto texture = readTexture(picture);
    if (!texture.ok()) return texture.status();
    ViewSettings view;
    view.yawDegrees = 30;
    view.pitchDegrees = 15;
    const RgbImage image = rasterise({{&mesh.value(), {0, 0, 0}}}, texture.value(), view);
    return writeRgbPng(out, image.width, image.height, image.rgb);
}

// Width and height are in output pixels, while draw works in its own units, which scale converts.
// A failed write comes back as the status; draw itself reports nothing.
template <typename Draw>
Status<> renderDrawing(int width, int height, double scale, const std::filesystem::path& out, Draw draw) {
    SurfaceHandle surface = makeWhiteImage(width, height);
    {
        // The inner block releases the drawing context before the surface is encoded.
        ContextHandle cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), scale, scale);
        draw(cr.get());
    }
    return writePng(out, surface.get());
}

}  // namespace

Status<> writePreviews(const PreviewOptions& options) {
    auto characters = loadCharacterCatalog(options.sourceFolder / "characters.json");
    if (!characters.ok()) return characters.status();
    // Checked before the cast to an unsigned index below, where a negative number would turn into
    // a huge one.
    if (options.character < 0 || options.character >= static_cast<int>(characters.value().size())) {
        return Error{"--character must be 0 to " + std::to_string(characters.value().size() - 1)};
    }
    const CharacterDefinition& character = characters.value()[static_cast<std::size_t>(options.character)];
    const auto& out = options.outputFolder;

    // The card sheet at 150 dpi.
    const double sheetScale = 150.0 / 72.0;
    // The sheet is laid out in points, 72 to the inch, and A4 is 595.28 by 841.89 of them. Scaled
    // by 150 / 72 and cut to whole pixels, that makes 1240 by 1753.
    if (Status<> s = renderDrawing(static_cast<int>(595.28 * sheetScale),
                                   static_cast<int>(841.89 * sheetScale), sheetScale, out / "card_sheet.png",
                                   [&](cairo_t* cr) { drawCardSheet(cr, characters.value(), 0); });
        !s.ok()) {
        return s;
    }
    for (PageStyle style : {PageStyle::LineArt, PageStyle::Coloured}) {
        const auto name = style == PageStyle::LineArt ? "colouring_page.png" : "coloured_page.png";
        // Both size and scale are divided by three, so the whole page still fits the smaller
        // image.
        if (Status<> s = renderDrawing(kPageWidthPx / 3, kPageHeightPx / 3, 1.0 / 3, out / name,
                                       [&](cairo_t* cr) { drawPage(cr, character, style); });
            !s.ok()) {
            return s;
        }
    }
    if (Status<> s =
            renderModel(options.streamingAssets, "models/" + character.fileStem(), out / "model.png");
        !s.ok()) {
        return s;
    }
    if (Status<> s = renderModelSheet(options.streamingAssets, characters.value(), out / "model_sheet.png");
        !s.ok()) {
        return s;
    }
    return renderPageModel(options.streamingAssets, character, out / "page_model.png");
}

}  // namespace brindle::content
