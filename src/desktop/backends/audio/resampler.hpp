// Converts decoded audio of any supported rate and of one or two channels to the mixer's format
// (48 kHz interleaved stereo). Mono is copied to both sides. The rate is changed by libswresample
// through its SoX engine, whose steep low-pass keeps the source's band and puts the images above it
// (the hiss a short interpolator leaves just above 11 kHz on a 22.05 kHz voice) about 110 dB down;
// content above 24 kHz in a faster source is filtered out, not aliased. The output is aligned with
// the input (frame i is the source at time i / 48000) and keeps its length to the nearest frame.
#pragma once

#include "audio_format.hpp"

namespace brindle::audio {

// Empty audio in the mix format when libswresample cannot run (logged).
DecodedAudio convertToMixFormat(const DecodedAudio& source);

}  // namespace brindle::audio
