// AudioClip: a sound as the sources play it — its length and, once decoded, its samples.
//
// Decoding files is a backend's loader; the object model only carries the result. A clip without
// samples is silence of its length (what headless runs and tests use: makeSilent()).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/asset.hpp"

namespace brindle {

class AudioClip final : public Asset {
  public:
    static std::shared_ptr<AudioClip> makeSilent(std::string name, double seconds, int frequency = 44100,
                                                 int channels = 1);

    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Interleaved, -1..1; empty when not decoded.
    const std::vector<float>& samples() const { return samples_; }
    bool hasSamples() const { return !samples_.empty(); }
    // Sets the decoded sound; the length follows from it. Without channels or a rate the clip is
    // left as it was (a failed check).
    void setSamples(std::vector<float> interleaved, int channels, int frequency);
    // For clips whose samples stay with the backend (streamed): only the length is known here.
    void setLength(double seconds) { length_ = seconds; }

  private:
    double length_ = 0;
    int frequency_ = 44100;
    int channels_ = 1;
    std::vector<float> samples_;
};

}  // namespace brindle
