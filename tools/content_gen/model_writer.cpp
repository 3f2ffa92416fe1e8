#include "content_gen/model_writer.hpp"

#include <cmath>

#include "content_gen/animation_writer.hpp"
#include "content_gen/cairo_handles.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/palette.hpp"

namespace brindle::content {

namespace {

Json vec3Json(const Vec3& v) {
    return Json::array(
        {std::round(v[0] * 1e5) / 1e5, std::round(v[1] * 1e5) / 1e5, std::round(v[2] * 1e5) / 1e5});
}

Json partNode(const CharacterDefinition& character, const Figure& figure, Part part) {
    const PartJoint& joint = figure.joint(part);
    const Vec3 parentPivot = joint.parent == part ? Vec3{0, 0, 0} : figure.joint(joint.parent).pivot;
    Json node{{"name", partName(part)},
              {"mesh", modelFolder(character) + "/" + partFileName(part)},
              {"localPosition", vec3Json(subtract(joint.pivot, parentPivot))}};
    Json children = Json::array();
    for (const auto& other : figure.joints) {
        if (other.part != part && other.parent == part)
            children.push_back(partNode(character, figure, other.part));
    }
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

std::string modelFolder(const CharacterDefinition& character) {
    return "models/" + character.fileStem();
}

std::string partFileName(Part part) {
    switch (part) {
        case Part::Body:
            return "body.obj";
        case Part::Head:
            return "head.obj";
        case Part::ArmL:
            return "arm_l.obj";
        case Part::ArmR:
            return "arm_r.obj";
        case Part::LegL:
            return "leg_l.obj";
        case Part::LegR:
            return "leg_r.obj";
    }
    return "body.obj";
}

std::size_t FigureMeshes::triangleCount() const {
    std::size_t total = 0;
    for (const auto& [part, mesh] : parts) total += mesh.triangleCount();
    return total;
}

Result<FigureMeshes> buildFigureMeshes(const Figure& figure) {
    Palette palette;
    FigureMeshes meshes;
    for (Part part : kAllParts) meshes.parts.emplace_back(part, Mesh{});
    for (const Shape& shape : figure.shapes) {
        auto cell = palette.cellOf(shape.colour);
        if (!cell.ok()) return cell.error();
        auto& mesh = meshes.parts[static_cast<std::size_t>(shape.part)].second;
        appendShape(mesh, shape, figure.joint(shape.part).pivot, Palette::uvOfCell(cell.value()));
    }
    meshes.paletteRgb = palette.pixelsRgb();
    return meshes;
}

Status<> writeCharacterModel(const CharacterDefinition& character,
                             const std::filesystem::path& streamingAssets) {
    const Figure figure = buildFigure(character);
    auto meshes = buildFigureMeshes(figure);
    if (!meshes.ok()) return Error{character.key + ": " + meshes.error().message};
    const std::filesystem::path folder = streamingAssets / modelFolder(character);

    for (const auto& [part, mesh] : meshes.value().parts) {
        const Status<> written = writeFileAtomically(folder / partFileName(part),
                                                     formatObj(mesh, partName(part), "figure.mtl", "figure"));
        if (!written.ok()) return written;
    }
    const std::string material =
        "# Brindle content generator\nnewmtl figure\nKa 1 1 1\nKd 1 1 1\nKs 0 0 0\nmap_Kd palette.png\n";
    if (Status<> s = writeFileAtomically(folder / "figure.mtl", material); !s.ok()) return s;
    if (Status<> s = writeRgbPng(folder / "palette.png", Palette::kImagePixels, Palette::kImagePixels,
                                 meshes.value().paletteRgb);
        !s.ok()) {
        return s;
    }
    if (Status<> s = writeJsonFile(folder / "anim2.json", buildAnimationClip(figure, character.animation));
        !s.ok()) {
        return s;
    }
    const Json model{{"name", character.name},
                     {"key", character.key},
                     {"index", character.index},
                     {"texture", modelFolder(character) + "/palette.png"},
                     {"animation", modelFolder(character) + "/anim2.json"},
                     {"triangles", meshes.value().triangleCount()},
                     {"root", Json{{"name", "Figure"},
                                   {"children", Json::array({partNode(character, figure, Part::Body)})}}}};
    return writeJsonFile(folder / "model.json", model);
}

}  // namespace brindle::content
