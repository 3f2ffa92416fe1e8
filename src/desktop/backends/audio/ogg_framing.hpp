// Walks the pages of an Ogg stream held in memory without decoding them, to tell a complete
// stream from a cut-off one before the decoder sees it: libvorbisfile quietly stops at the last
// whole page of a truncated download, which would pass a half clip off as a good one.
#pragma once

#include <cstddef>
#include <span>

#include "base/result.hpp"

namespace brindle::audio {

// Success when the bytes are a sequence of whole Ogg pages that ends with an end-of-stream page,
// otherwise what is wrong and at which offset.
Status<> checkOggFraming(std::span<const std::byte> bytes);

}  // namespace brindle::audio
