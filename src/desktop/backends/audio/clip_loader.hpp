// Turns the bytes of an audio file into a clip the mixer can play: recognises Ogg Vorbis or WAV
// by their first bytes, decodes within `DecodeLimits`, and converts to the mixer's format.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "audio_format.hpp"

namespace brindle::audio {

struct ClipResult {
    std::shared_ptr<const DecodedAudio> clip;  // in the mixer's format; null on failure
    std::string error;

    bool ok() const { return clip != nullptr; }
};

ClipResult loadClip(std::span<const std::byte> bytes, const std::string& name,
                    const DecodeLimits& limits = {});

}  // namespace brindle::audio
