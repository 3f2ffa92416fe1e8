#include "content_gen/portrait_renderer.hpp"

#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/model_writer.hpp"
#include "content_gen/palette.hpp"

namespace brindle::content {

RgbImage renderPortrait(const CharacterDefinition& character) {
    const Figure figure = buildFigure(character);
    auto meshes = buildFigureMeshes(figure);
    if (!meshes.ok()) return {};
    const RgbImage palette{Palette::kImagePixels, Palette::kImagePixels, meshes.value().paletteRgb};
    std::vector<DrawItem> items;
    for (const auto& [part, mesh] : meshes.value().parts) {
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

Status<> writeCharacterPortrait(const CharacterDefinition& character,
                                const std::filesystem::path& streamingAssets) {
    const RgbImage image = renderPortrait(character);
    if (image.rgb.empty()) return Error{character.key + ": the portrait's model could not be built"};
    return writeRgbPng(streamingAssets / portraitPath(character), image.width, image.height, image.rgb);
}

std::string portraitPath(const CharacterDefinition& character) {
    return modelFolder(character) + "/portrait.png";
}

}  // namespace brindle::content
