// Writes `DecodedAudio` as a canonical RIFF/WAVE file (fmt chunk, then data chunk), as 16-bit
// integer PCM or 32-bit float. Used to make test fixtures and to dump the mixer's output when
// checking what the recorder was given.
#pragma once

#include <cstddef>
#include <vector>

#include "audio_format.hpp"

namespace brindle::audio {

enum class WavEncoding { Pcm16, Float32 };

std::vector<std::byte> encodeWav(const DecodedAudio& audio, WavEncoding encoding = WavEncoding::Pcm16);

}  // namespace brindle::audio
