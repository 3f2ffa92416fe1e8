// Decodes Ogg Vorbis streams held in memory through libvorbisfile's callback interface. The
// page framing is checked first (a truncated download is refused, not half-played); chained
// streams must keep one channel count and rate; the announced length is checked against
// `DecodeLimits` before memory is reserved, and again while decoding, since it can lie.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "audio_format.hpp"
#include "base/result.hpp"

namespace brindle::audio {

// The audio at the file's own rate, or an error that names the clip and what is wrong with it.
Result<DecodedAudio> decodeOgg(std::span<const std::byte> bytes, const std::string& name,
                               const DecodeLimits& limits = {});

// The same checks of framing, headers and announced length, without decoding the audio.
Result<ClipInfo> probeOgg(std::span<const std::byte> bytes, const std::string& name,
                          const DecodeLimits& limits = {});

}  // namespace brindle::audio
