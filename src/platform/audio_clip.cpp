/*
 * Keeps a clip's samples in one of three places: a decoder still to run, the clip's own vector, or
 * a buffer returned by an adopter. samplesLocked() picks the place and runs a waiting decoder;
 * samples() and adoptSamples() reach it with decodeMutex_ held. The two setters drop the earlier
 * samples, decoder or adopted buffer before the new sound counts.
 */
#include "platform/audio_clip.hpp"

#include <cassert>

#include "base/log.hpp"
#include "platform/check.hpp"

namespace brindle {

std::shared_ptr<AudioClip> AudioClip::makeSilent(std::string name, double seconds, int frequency,
                                                 int channels) {
    assert(seconds >= 0 && frequency > 0 && channels > 0 &&
           "a silent clip needs a length, a rate and channels");
    auto clip = makeAsset<AudioClip>();
    clip->setName(std::move(name));
    clip->length_ = seconds;
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    std::lock_guard lock(decodeMutex_);
    return samplesLocked();
}

bool AudioClip::adoptSamples(const SampleAdopter& adopt) const {
    std::lock_guard lock(decodeMutex_);
    // samplesLocked() runs a waiting decoder before the emptiness test, so a deferred clip can be
    // adopted without having been read first.
    if (adopted_ || samplesLocked().empty()) return false;
    std::shared_ptr<const std::vector<float>> held = adopt(std::move(samples_));
    samples_.clear();
    samples_.shrink_to_fit();
    if (!BRINDLE_CHECK(held != nullptr, "an adopter returns the samples it took")) return false;
    adopted_ = std::move(held);
    return true;
}

const std::vector<float>& AudioClip::samplesLocked() const {
    if (adopted_) return *adopted_;
    if (!decode_) return samples_;
    // The decoder is taken out before it runs, so it runs once even when it yields nothing. It
    // runs under decodeMutex_, which is not recursive, so it must not read this clip's samples.
    const SampleDecoder decode = std::move(decode_);
    decode_ = nullptr;
    ClipSamples decoded = decode();
    if (decoded.channels == channels_ && decoded.frequency == frequency_) {
        samples_ = std::move(decoded.interleaved);
    } else if (!decoded.interleaved.empty()) {
        logWarning("audio clip '" + name() + "' decoded in another format than it announced: silent");
    }
    return samples_;
}

bool AudioClip::decodePending() const {
    std::lock_guard lock(decodeMutex_);
    return static_cast<bool>(decode_);
}

void AudioClip::setDeferredSamples(SampleDecoder decode, double seconds, int channels, int frequency) {
    if (!BRINDLE_CHECK(channels > 0 && frequency > 0 && seconds >= 0, "samples need channels and a rate"))
        return;
    std::lock_guard lock(decodeMutex_);
    samples_.clear();
    adopted_.reset();
    decode_ = std::move(decode);
    channels_ = channels;
    frequency_ = frequency;
    length_ = seconds;
    touch();
}

void AudioClip::setSamples(std::vector<float> interleaved, int channels, int frequency) {
    if (!BRINDLE_CHECK(channels > 0 && frequency > 0, "samples need channels and a rate")) return;
    std::lock_guard lock(decodeMutex_);
    decode_ = nullptr;
    adopted_.reset();
    samples_ = std::move(interleaved);
    channels_ = channels;
    frequency_ = frequency;
    // Whole frames are counted first: 88200 floats in 2 channels are 44100 frames, which last 1
    // second at 44100 Hz.
    length_ = static_cast<double>(samples_.size() / static_cast<size_t>(channels)) / frequency;
    touch();
}

}  // namespace brindle
