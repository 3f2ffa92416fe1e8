// The 3D model of a colouring page's figure: a relief of the drawn silhouette whose texture
// coordinates are the page positions it stands on, so a capture of the coloured page paints it.
//
// Space: the page target's local frame. The page spans x from -0.5 to +0.5 and y from
// -0.5 * (297 / 210) to +0.5 * (297 / 210) (one unit = the page's width, +y = top of the page),
// the paper is the plane z = 0 and the relief rises towards -z (towards a camera looking at the
// printed side). Texture coordinates: u = 0 at the page's left edge to 1 at its right, v = 0 at
// the bottom edge to 1 at the top. The front takes the page position of each vertex, except its
// rim (on or just outside the drawn outline, the grid being coarser than the drawing), which takes
// the colour just inside the outline like the walls. The parts
// the page does not show take the nearest page position inside a flat area of the drawing's fills
// (a lookup the build makes on the figure painted coloured): the flat back (on z = 0) the area it
// lies under, without the line art drawn there, and the side walls the area just inside the
// outline they stand on, so they wear the colour of their part instead of the outline's ink.
#pragma once

#include <filesystem>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/mesh.hpp"

namespace brindle::content {

Mesh buildPageRelief(const CharacterDefinition& character);

// Writes <streamingAssets>/pages/<stem>_model.obj.
Status<> writePageRelief(const CharacterDefinition& character, const std::filesystem::path& streamingAssets);

std::string pageModelPath(const CharacterDefinition& character);

}  // namespace brindle::content
