// A figure's 3D surface: its solids blended into one smooth body (each part's solids melt into
// each other, and every limb and the head melt into the body around their joints), meshed at a
// fine grid and simplified to the model's triangle budget.
//
// The surface is cut into the moving parts along the places where one part's solids give way to
// another's. Each piece is closed across its cut (the cap is hidden inside the figure in the rest
// pose, and shows the part's own colour when a clip turns the part), and reaches a little past the
// cut, so pieces overlap at rest instead of leaving a crack. Skin normals come from the blended
// field, so the shading runs on across the cuts.
#pragma once

#include <array>
#include <vector>

#include "base/result.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/mesh_simplifier.hpp"

namespace brindle::content {

inline constexpr std::size_t kFigureTriangleBudget = 4400;

struct SurfacePiece {
    Part part;
    LabelledMesh mesh;          // figure units; labels: the first shape of each triangle's colour
    std::vector<Vec3> normals;  // one per vertex
};

struct FigureSurfaceOptions {
    double spacing = 0.0065;  // grid step in figure units
    std::size_t triangleBudget = kFigureTriangleBudget;
};

// Fails when a solid floats apart from the rest of the figure: the surface must be one piece.
Result<std::vector<SurfacePiece>> buildFigureSurface(const Figure& figure,
                                                     const FigureSurfaceOptions& options = {});

}  // namespace brindle::content
