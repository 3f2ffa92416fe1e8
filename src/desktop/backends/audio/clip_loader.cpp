#include "clip_loader.hpp"

#include <cstring>

#include "ogg_reader.hpp"
#include "resampler.hpp"
#include "wav_reader.hpp"

namespace brindle::audio {
namespace {

bool startsWith(std::span<const std::byte> bytes, const char (&magic)[5]) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

}  // namespace

ClipResult loadClip(std::span<const std::byte> bytes, const std::string& name, const DecodeLimits& limits) {
    DecodeResult decoded;
    if (startsWith(bytes, "OggS")) {
        decoded = decodeOgg(bytes, name, limits);
    } else if (startsWith(bytes, "RIFF")) {
        decoded = decodeWav(bytes, name, limits);
    } else {
        return {nullptr, "clip '" + name + "': neither Ogg Vorbis nor WAV"};
    }
    if (!decoded.ok()) return {nullptr, decoded.error};
    if (decoded.audio.isMixFormat()) {
        return {std::make_shared<const DecodedAudio>(std::move(decoded.audio)), {}};
    }
    return {std::make_shared<const DecodedAudio>(convertToMixFormat(decoded.audio)), {}};
}

}  // namespace brindle::audio
