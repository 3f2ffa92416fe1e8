// Audio made in code for the audio tests: tones, constant clips, hand-built WAV files and Ogg
// Vorbis streams encoded with libvorbisenc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/backends/audio/audio_format.hpp"

namespace brindle::audio::testing {

DecodedAudio makeSine(int sampleRate, int channels, double seconds, double frequency = 440.0,
                      float amplitude = 0.5f);

// A clip in the mixer's format whose every frame is (left, right): easy to recognise in a mix.
std::shared_ptr<const DecodedAudio> makeConstantClip(std::size_t frames, float left, float right);

// A RIFF/WAVE file with one fmt chunk (16 bytes, or 40 for the extensible tag) and one data chunk.
struct WavLayout {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 48000;
    std::uint16_t bitsPerSample = 16;
};
std::vector<std::byte> buildWav(const WavLayout& layout, const std::vector<std::byte>& data);

void putU16(std::vector<std::byte>& bytes, std::size_t at, std::uint16_t value);
void putU32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value);

std::vector<std::byte> encodeOgg(const DecodedAudio& audio, float quality = 0.5f);

// Rewrites the granule position (the stream's length in frames, so far) of the last page of an
// Ogg stream and fixes its checksum, as a forger would.
void setLastGranulePosition(std::vector<std::byte>& stream, std::uint64_t granule);

}  // namespace brindle::audio::testing
