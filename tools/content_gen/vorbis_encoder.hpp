// Ogg Vorbis encoding of a PCM clip with libvorbisenc. The stream serial number is given by the
// caller (derived from the clip's name), so the same clip always encodes to the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/result.hpp"
#include "content_gen/wav_file.hpp"

namespace brindle::content {

Result<std::vector<std::uint8_t>> encodeVorbis(const PcmClip& clip, int serialNumber, float quality = 0.4f);

}  // namespace brindle::content
