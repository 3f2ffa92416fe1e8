// The small things of the jobs that a colouring page prints in solid ink around its character (a
// whisk for the chef, a robot for the engineer...): each is printed in ink on one page only, so
// what the tracker sees of it votes for that page alone. Each has a silhouette with corners of its
// own, which is what is left of it when a whole page is a couple of hundred pixels tall.
#pragma once

#include "content_gen/scene_motifs.hpp"
#include "content_gen/sketch.hpp"

namespace brindle::content {

// Draws one of the motifs from Motif::Thermometer on in the unit box; other motifs draw nothing.
void drawJobMotif(Sketch& s, Motif motif);

}  // namespace brindle::content
