/*
 * Turns a figure's part meshes into draw items, places each at its joint's pivot and rasterises
 * them from a fixed view. The writer saves that image as a PNG under the path that portraitPath
 * gives, so whatever looks the portrait up should use the same function.
 */
#include "content_gen/portrait_renderer.hpp"

#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/model_writer.hpp"
#include "content_gen/palette.hpp"

namespace brindle::content {

RgbImage renderPortrait(const Figure& figure, const FigureMeshes& meshes) {
    const RgbImage palette{Palette::kImagePixels, Palette::kImagePixels, meshes.paletteRgb};
    std::vector<DrawItem> items;
    for (const auto& [part, mesh] : meshes.parts) {
        if (part == Part::LegL || part == Part::LegR) continue;
        // Part meshes are relative to their pivots, which are in figure units.
        items.push_back({&mesh, figure.joint(part).pivot});
    }
    ViewSettings view;
    view.width = kPortraitPixels;
    view.height = kPortraitPixels;
    view.yawDegrees = 20;
    view.pitchDegrees = 5;
    return rasterise(items, palette, view);
}

Status<> writeCharacterPortrait(const CharacterDefinition& character, const Figure& figure,
                                const FigureMeshes& meshes, const std::filesystem::path& streamingAssets) {
    const RgbImage image = renderPortrait(figure, meshes);
    return writeRgbPng(streamingAssets / portraitPath(character), image.width, image.height, image.rgb);
}

std::string portraitPath(const CharacterDefinition& character) {
    return modelFolder(character) + "/portrait.png";
}

}  // namespace brindle::content
