// Reading the 16-bit PCM WAV files the speech synthesiser writes, defensively: chunk sizes are
// checked against the file, only PCM 16-bit with 1 or 2 channels is accepted.
#pragma once

#include <cstdint>
#include <vector>

#include "base/result.hpp"

namespace brindle::content {

struct PcmClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved

    double seconds() const;
    // Root mean square of all samples, 0..1 of full scale.
    double rms() const;
};

Result<PcmClip> parseWav(const std::vector<std::uint8_t>& bytes);

}  // namespace brindle::content
