// The tracker and its naive mode on the content's printed cards in hard conditions (glare, a quick
// exit, a covering hand, two copies of one card, defocus, a rolling shutter; see
// desk_hard_sequences.hpp), side by side.
#pragma once

#include <string>
#include <vector>

namespace brindle::bench {

// Runs the sequences named in `only` (all when empty) on the content in `streamingAssets`; prints a
// line per sequence and mode. Returns false when the content cannot be loaded.
bool runPrintedSequences(const std::string& streamingAssets, const std::vector<std::string>& only);

}  // namespace brindle::bench
