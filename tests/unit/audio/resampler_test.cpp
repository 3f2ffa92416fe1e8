#include "desktop/backends/audio/resampler.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "audio_fixtures.hpp"

namespace brindle::audio {
namespace {

TEST(Resampler, ConvertsAnyRateToFortyEightKilohertzStereoKeepingLengthAndPitch) {
    // Cubic interpolation error grows with the cube of the tone frequency over the source rate;
    // 96 kHz halves exactly, so its output frames are source frames.
    struct Case {
        int rate;
        double tolerance;
    };
    for (const auto [rate, tolerance] :
         {Case{8000, 0.015}, Case{22050, 0.006}, Case{44100, 0.0005}, Case{96000, 1e-6}}) {
        const DecodedAudio tone = testing::makeSine(rate, 1, 0.5, 440.0, 0.5f);
        const DecodedAudio converted = convertToMixFormat(tone);

        ASSERT_TRUE(converted.isMixFormat());
        EXPECT_EQ(converted.name, tone.name);
        EXPECT_NEAR(converted.lengthSeconds(), tone.lengthSeconds(), 1.0 / kMixRate) << "rate " << rate;
        double worst = 0.0;
        for (std::size_t i = 0; i < converted.frames(); ++i) {
            const double t = static_cast<double>(i) / kMixRate;
            const double expected = 0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t);
            const float left = converted.samples[2 * i];
            ASSERT_EQ(left, converted.samples[2 * i + 1]) << "mono goes to both sides";
            // The first and last source frames lack a neighbour to take the slope from.
            const bool interior = t > 1.0 / rate && t < tone.lengthSeconds() - 1.0 / rate;
            if (interior) worst = std::max(worst, std::abs(left - expected));
        }
        EXPECT_LT(worst, tolerance) << "rate " << rate;
    }
}

TEST(Resampler, LeavesAudioAlreadyInTheMixFormatUnchanged) {
    const DecodedAudio tone = testing::makeSine(kMixRate, 2, 0.1);
    EXPECT_EQ(convertToMixFormat(tone).samples, tone.samples);
}

TEST(Resampler, TurnsEmptyAudioIntoEmptyAudio) {
    DecodedAudio empty;
    empty.sampleRate = 44100;
    empty.channels = 1;
    const DecodedAudio converted = convertToMixFormat(empty);
    EXPECT_TRUE(converted.isMixFormat());
    EXPECT_TRUE(converted.samples.empty());
}

}  // namespace
}  // namespace brindle::audio
