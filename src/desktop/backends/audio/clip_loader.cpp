/*
 * The first four bytes choose the reader: "OggS" goes to the Ogg functions, "RIFF" to the WAV one,
 * and anything else becomes an error naming the clip. Loading is decoding plus a shared wrapper,
 * so both give the same samples and the same errors.
 */
#include "clip_loader.hpp"

#include <cstring>

#include "ogg_reader.hpp"
#include "resampler.hpp"
#include "wav_reader.hpp"

namespace brindle::audio {
namespace {

// Taking the array as five chars admits only four-letter literals, whose terminator is not
// compared. The size test comes first so that memcmp never reads past a shorter input.
bool startsWith(std::span<const std::byte> bytes, const char (&magic)[5]) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

}  // namespace

Result<DecodedAudio> decodeClip(std::span<const std::byte> bytes, const std::string& name,
                                const DecodeLimits& limits) {
    const bool ogg = startsWith(bytes, "OggS");
    if (!ogg && !startsWith(bytes, "RIFF")) return Error{"clip '" + name + "': neither Ogg Vorbis nor WAV"};
    Result<DecodedAudio> decoded = ogg ? decodeOgg(bytes, name, limits) : decodeWav(bytes, name, limits);
    // A failed decode leaves here too, so the conversion below only ever sees a real clip.
    if (!decoded || decoded.value().isMixFormat()) return decoded;
    return convertToMixFormat(decoded.value());
}

Result<ClipInfo> probeClip(std::span<const std::byte> bytes, const std::string& name,
                           const DecodeLimits& limits) {
    if (startsWith(bytes, "OggS")) return probeOgg(bytes, name, limits);
    if (!startsWith(bytes, "RIFF")) return Error{"clip '" + name + "': neither Ogg Vorbis nor WAV"};
    // Reading PCM is a copy; it is the resampling that costs.
    Result<DecodedAudio> wav = decodeWav(bytes, name, limits);
    if (!wav) return wav.error();
    return ClipInfo{wav.value().sampleRate, wav.value().channels, wav.value().frames()};
}

Result<std::shared_ptr<const DecodedAudio>> loadClip(std::span<const std::byte> bytes,
                                                     const std::string& name, const DecodeLimits& limits) {
    Result<DecodedAudio> decoded = decodeClip(bytes, name, limits);
    if (!decoded) return decoded.error();
    return std::make_shared<const DecodedAudio>(std::move(decoded).value());
}

}  // namespace brindle::audio
