/*
 * Turns a character's figure into the files of its 3D model. buildFigureMeshes cuts the surface
 * into one mesh per part, with each shape's colour held as a point in the palette image, and
 * writeCharacterModel writes those meshes and the files around them. Vertices are stored relative
 * to their part's pivot, and partNode gives the matching offsets between pivots, so both must come
 * from the same Figure or the parts will not meet. The first failure ends the writing and is
 * returned.
 */
#include "content_gen/model_writer.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "content_gen/animation_writer.hpp"
#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_surface.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/palette.hpp"
#include "content_gen/portrait_renderer.hpp"

namespace brindle::content {

namespace {

// Rounds to five decimals, so 0.1234567 is written as 0.12346 and arithmetic noise in the last
// digits stays out of the JSON.
Json vec3Json(const Vec3& v) {
    return Json::array(
        {std::round(v[0] * 1e5) / 1e5, std::round(v[1] * 1e5) / 1e5, std::round(v[2] * 1e5) / 1e5});
}

// Builds the node of one part and, by recursion, of the parts hanging from it.
Json partNode(const CharacterDefinition& character, const Figure& figure, Part part) {
    const PartJoint& joint = figure.joint(part);
    // The root joint names itself as its parent; its position is measured from the origin, other
    // parts' from their parent's pivot.
    const Vec3 parentPivot = joint.parent == part ? Vec3{0, 0, 0} : figure.joint(joint.parent).pivot;
    Json node{{"name", partName(part)},
              {"mesh", modelFolder(character) + "/" + partFileName(part)},
              {"localPosition", vec3Json(subtract(joint.pivot, parentPivot))}};
    Json children = Json::array();
    // Skipping the part itself matters for the root: being its own parent, it would otherwise
    // recurse without end.
    for (const auto& other : figure.joints) {
        if (other.part != part && other.parent == part)
            children.push_back(partNode(character, figure, other.part));
    }
    // A part with nothing attached gets no "children" key at all rather than an empty array.
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

// The triangles along a curve through space (Morton order of their centres on a grid of 256 per
// unit), so neighbours follow each other and their vertices are written close together: a
// renderer then finds most of a triangle's vertices already transformed.
std::vector<std::size_t> drawingOrder(const LabelledMesh& mesh) {
    // Moves bit n to bit 3n, leaving two gaps for the other axes: binary 101 becomes 1000001. The
    // 21 bits taken per axis fill 63 of the key's 64 bits.
    const auto spread = [](std::uint64_t v) {
        std::uint64_t out = 0;
        for (int bit = 0; bit < 21; ++bit) out |= ((v >> bit) & 1u) << (3 * bit);
        return out;
    };
    std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
    for (std::size_t f = 0; f < mesh.triangles.size(); ++f) {
        std::uint64_t key = 0;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            double centre = 0;
            for (std::uint32_t v : mesh.triangles[f]) centre += mesh.positions[v][axis] / 3;
            // Adding 2 makes coordinates from -2 upwards non-negative before the unsigned cast: a
            // centre at 0.5 falls in cell 640. The upper limit is 2^21 - 1, the largest value
            // spread can take; centres beyond either end share the end cell.
            const auto cell = static_cast<std::uint64_t>(std::clamp((centre + 2.0) * 256.0, 0.0, 2097151.0));
            key |= spread(cell) << axis;
        }
        keyed.emplace_back(key, f);
    }
    // Triangles with equal keys are ordered by their index, so the same mesh gives the same order
    // on each run.
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::size_t> order;
    for (const auto& entry : keyed) order.push_back(entry.second);
    return order;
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
    // Reached only by a value that is none of the cases above.
    return "body.obj";
}

std::size_t FigureMeshes::triangleCount() const {
    std::size_t total = 0;
    for (const auto& [part, mesh] : parts) total += mesh.triangleCount();
    return total;
}

Result<FigureMeshes> buildFigureMeshes(const Figure& figure) {
    auto surface = buildFigureSurface(figure);
    if (!surface.ok()) return surface.error();
    Palette palette;
    // One entry per shape, in the order of figure.shapes, because triangle labels are used below
    // as indices into it.
    std::vector<Vec2> shapeUv;
    for (const Shape& shape : figure.shapes) {
        auto cell = palette.cellOf(shape.colour);
        if (!cell.ok()) return cell.error();
        shapeUv.push_back(Palette::uvOfCell(cell.value()));
    }
    FigureMeshes meshes;
    for (const SurfacePiece& piece : surface.value()) {
        // A vertex where colours meet is written once per colour, so each triangle is one colour.
        Mesh mesh;
        const Vec3 pivot = figure.joint(piece.part).pivot;
        // Maps a surface vertex and a label to its index in the part's mesh. If vertex 7 touches
        // labels 0 and 2, it gets two entries with the same position and normal but different
        // texture coordinates.
        std::map<std::pair<std::uint32_t, int>, std::uint32_t> written;
        // Vertices are numbered when first met, so this order decides the vertex order in the file
        // as well as the triangle order.
        for (std::size_t f : drawingOrder(piece.mesh)) {
            const int label = piece.mesh.labels[f];
            std::array<std::uint32_t, 3> triangle{};
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t v = piece.mesh.triangles[f][k];
                // The 0 is a placeholder: a new entry is given its real index just below, and a
                // known one is reused as it is.
                auto [at, added] = written.try_emplace({v, label}, 0);
                if (added) {
                    at->second = mesh.addVertex(subtract(piece.mesh.positions[v], pivot), piece.normals[v],
                                                shapeUv[static_cast<std::size_t>(label)]);
                }
                triangle[k] = at->second;
            }
            mesh.triangles.push_back(triangle);
        }
        meshes.parts.emplace_back(piece.part, std::move(mesh));
    }
    // Taken after the loop over the shapes, once each colour has been given its cell.
    meshes.paletteRgb = palette.pixelsRgb();
    return meshes;
}

Status<> writeCharacterModel(const CharacterDefinition& character,
                             const std::filesystem::path& streamingAssets) {
    // This one figure feeds the meshes, the clip, the portrait and the hierarchy, which keeps
    // their pivots in step.
    const Figure figure = buildFigure(character);
    auto meshes = buildFigureMeshes(figure);
    if (!meshes.ok()) return Error{character.key + ": " + meshes.error().message};
    const std::filesystem::path folder = streamingAssets / modelFolder(character);

    for (const auto& [part, mesh] : meshes.value().parts) {
        const Status<> written = writeFileAtomically(folder / partFileName(part),
                                                     formatObj(mesh, partName(part), "figure.mtl", "figure"));
        if (!written.ok()) return written;
    }
    // The white Kd leaves the texture's colours unchanged, and the black Ks gives no highlights.
    // The name "figure" must match the material name passed to formatObj above.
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
    if (Status<> s = writeJsonFile(folder / "idle.json", buildIdleClip()); !s.ok()) return s;
    if (Status<> s = writeCharacterPortrait(character, figure, meshes.value(), streamingAssets); !s.ok())
        return s;
    const Json model{
        {"name", character.name},
        {"key", character.key},
        {"index", character.index},
        {"texture", modelFolder(character) + "/palette.png"},
        {"animation", modelFolder(character) + "/anim2.json"},
        {"clips",
         Json::array({modelFolder(character) + "/anim2.json", modelFolder(character) + "/idle.json"})},
        {"triangles", meshes.value().triangleCount()},
        {"root",
         Json{{"name", "Figure"}, {"children", Json::array({partNode(character, figure, Part::Body)})}}}};
    // Written last, so a new model.json appears only after the files it names; after an earlier
    // failure, those already written stay in place.
    return writeJsonFile(folder / "model.json", model);
}

}  // namespace brindle::content
