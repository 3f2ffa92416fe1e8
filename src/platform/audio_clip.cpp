#include "platform/audio_clip.hpp"

#include <cassert>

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

void AudioClip::setSamples(std::vector<float> interleaved, int channels, int frequency) {
    if (!BRINDLE_CHECK(channels > 0 && frequency > 0, "samples need channels and a rate")) return;
    samples_ = std::move(interleaved);
    channels_ = channels;
    frequency_ = frequency;
    length_ = static_cast<double>(samples_.size() / static_cast<size_t>(channels)) / frequency;
    touch();
}

}  // namespace brindle
