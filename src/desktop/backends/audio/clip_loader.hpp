// Turns the bytes of an audio file into a clip the mixer can play: recognises Ogg Vorbis or WAV
// by their first bytes, decodes within `DecodeLimits`, and converts to the mixer's format.
// `probeClip` makes the same checks from the headers alone, for callers that keep the bytes and
// decode a clip only when it is first played (decoding and resampling are most of a clip's cost).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "audio_format.hpp"
#include "base/result.hpp"

namespace brindle::audio {

// The clip in the mixer's format, or what is wrong with the file; the caller owns the samples
// (an engine clip takes them over without a copy).
Result<DecodedAudio> decodeClip(std::span<const std::byte> bytes, const std::string& name,
                                const DecodeLimits& limits = {});

// The file's own rate, channels and length, checked as `decodeClip` checks them, without decoding
// Ogg Vorbis audio or resampling.
Result<ClipInfo> probeClip(std::span<const std::byte> bytes, const std::string& name,
                           const DecodeLimits& limits = {});

// The same, shared (never null).
Result<std::shared_ptr<const DecodedAudio>> loadClip(std::span<const std::byte> bytes,
                                                     const std::string& name,
                                                     const DecodeLimits& limits = {});

}  // namespace brindle::audio
