// Converts decoded audio of any supported rate and of one or two channels to the mixer's format
// (48 kHz interleaved stereo). Mono is copied to both sides. The rate is changed with cubic
// (Catmull-Rom) interpolation, which is smooth enough for voices and music and needs no filter
// state; it does not low-pass before downsampling, so content above 24 kHz may alias.
#pragma once

#include "audio_format.hpp"

namespace brindle::audio {

DecodedAudio convertToMixFormat(const DecodedAudio& source);

}  // namespace brindle::audio
