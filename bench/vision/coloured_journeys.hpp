// Whether the tracker finds every colouring page once it is crayoned in, on the colouring journey
// (desk_sequences.hpp, "coloured-page"): each character's page coloured as a child would, drawn
// from the content's sources the way the build's rating draws it, against the database of the
// printed cards and pages that the application builds.
#pragma once

#include <string>
#include <vector>

namespace brindle::bench {

// Prints, per page named in `only` (by file stem, e.g. "02_firefighter"; all when empty), the
// frames the page is fully in view, the frames it is found there, and the frames another target
// is shown (a wrong identification), then the totals. Returns false when the content cannot be read.
bool runColouredJourneys(const std::string& streamingAssets, const std::string& contentSource,
                         const std::vector<std::string>& only);

}  // namespace brindle::bench
