// Decodes RIFF/WAVE files held in memory: integer PCM of 8, 16, 24 or 32 bits, 32-bit float, and
// the extensible variants of both. Every chunk size is checked against the bytes that are really
// there; a header that lies, a format outside `DecodeLimits` or a second fmt/data chunk is refused.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "audio_format.hpp"
#include "base/result.hpp"

namespace brindle::audio {

// The audio at the file's own rate, or an error that names the clip and what is wrong with it.
Result<DecodedAudio> decodeWav(std::span<const std::byte> bytes, const std::string& name,
                               const DecodeLimits& limits = {});

}  // namespace brindle::audio
