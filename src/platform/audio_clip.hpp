// AudioClip: a sound as the sources play it — its length and, once decoded, its samples.
//
// Decoding files is a backend's loader; the object model only carries the result. A clip without
// samples is silence of its length (what headless runs and tests use: makeSilent()). A loader may
// defer the decoding to the first read of the samples (setDeferredSamples): loading a language's
// many narrations then costs little, and each is decoded once, when it is first played. A backend
// that plays the samples in its own structure takes them over (adoptSamples) instead of copying
// them, so a decoded sound is in memory once.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/asset.hpp"

namespace brindle {

// What a deferred decoder gives: interleaved samples in the format it announced.
struct ClipSamples {
    std::vector<float> interleaved;
    int channels = 0;
    int frequency = 0;
};

class AudioClip final : public Asset {
  public:
    using SampleDecoder = std::function<ClipSamples()>;

    static std::shared_ptr<AudioClip> makeSilent(std::string name, double seconds, int frequency = 44100,
                                                 int channels = 1);

    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Interleaved, -1..1; empty when not decoded. The first call runs a deferred decoder.
    const std::vector<float>& samples() const;
    bool hasSamples() const { return !samples().empty(); }
    // The samples come from `decode` when first read; until then the clip has the length and the
    // format given here. A decoder that gives nothing or another format leaves the clip silent.
    void setDeferredSamples(SampleDecoder decode, double seconds, int channels, int frequency);
    bool decodePending() const;
    // Sets the decoded sound; the length follows from it. Without channels or a rate the clip is
    // left as it was (a failed check).
    void setSamples(std::vector<float> interleaved, int channels, int frequency);
    // Hands the decoded samples (a deferred decoder runs first) to `adopt`, which returns where the
    // clip reads them from from then on: the same samples, kept alive by the backend's object. The
    // contents and the revision stay. False, without a call, when the clip has no samples or has
    // given them over already.
    using SampleAdopter = std::function<std::shared_ptr<const std::vector<float>>(std::vector<float>&&)>;
    bool adoptSamples(const SampleAdopter& adopt) const;
    // For clips whose samples stay with the backend (streamed): only the length is known here.
    void setLength(double seconds) { length_ = seconds; }

  private:
    double length_ = 0;
    int frequency_ = 44100;
    int channels_ = 1;
    const std::vector<float>& samplesLocked() const;

    mutable std::vector<float> samples_;
    mutable std::shared_ptr<const std::vector<float>> adopted_;  // where samples_ went, if anywhere
    mutable std::mutex decodeMutex_;
    mutable SampleDecoder decode_;
};

}  // namespace brindle
