/*
 * Registers the loader that turns an .ogg or .wav asset into an AudioClip. Loading reads the bytes
 * and probes them, so a missing or unreadable file fails at once, while decoding is left to a
 * function stored in the clip. That function keeps the encoded bytes alive and gives empty samples
 * if decoding fails.
 */
#include "desktop/bindings/player/audio_clip_loader.hpp"

#include <cstddef>
#include <span>
#include <string>

#include "base/log.hpp"
#include "desktop/backends/audio/audio.hpp"
#include "platform/asset_database.hpp"
#include "platform/audio_clip.hpp"

namespace brindle::player {

namespace {

std::string clipNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "clips/name_00.ogg" gives "name_00". A dot in first place is not taken as an extension, so
    // ".ogg" stays whole.
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

AssetResult loadAudioClip(const AssetRequest& request) {
    if (request.path.empty()) return Error{"an audio clip is named by a file path (.ogg or .wav)"};
    std::optional<std::vector<uint8_t>> bytes = request.source.readBytes(request.path);
    if (!bytes) return Error{"no audio file '" + request.path + "' in " + request.source.describe()};
    const std::string name = clipNameOf(request.path);
    auto info = audio::probeClip(std::as_bytes(std::span(*bytes)), name);
    if (!info) return Error{"audio file '" + request.path + "': " + info.error().message};
    auto clip = makeAsset<AudioClip>();
    clip->setName(name);
    clip->setSourcePath(request.path);
    // Decoded and resampled when first played: a scene or a pack loads many clips that may never
    // play. The checks above have passed, so a failure now is the decoder's (logged; silence).
    auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    const std::string path = request.path;
    // Captures copies of the name and path, since request is a reference that may be gone by the
    // time samples are wanted. The length comes from the probe, so it is known before decoding.
    clip->setDeferredSamples(
        [encoded, name, path]() -> ClipSamples {
            auto decoded = audio::decodeClip(std::as_bytes(std::span(*encoded)), name);
            if (!decoded) {
                logWarning("audio file '" + path + "': " + decoded.error().message);
                return {};
            }
            audio::DecodedAudio& audio = decoded.value();
            return {std::move(audio.samples), audio.channels, audio.sampleRate};
        },
        info.value().lengthSeconds(), audio::kMixChannels, audio::kMixRate);
    return clip;
}

}  // namespace

void registerAudioClipLoader(AssetDatabase& database) {
    database.registerLoader<AudioClip>(loadAudioClip);
}

}  // namespace brindle::player
