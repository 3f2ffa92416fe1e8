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

// Mean square of one channel, leaving out `edgeSeconds` at each end.
double meanSquare(const DecodedAudio& audio, int channel, double edgeSeconds = 0.0) {
    const auto edge = static_cast<std::size_t>(edgeSeconds * audio.sampleRate);
    double sum = 0.0;
    for (std::size_t i = edge; i + edge < audio.frames(); ++i) {
        const double s =
            audio.samples[i * static_cast<std::size_t>(audio.channels) + static_cast<std::size_t>(channel)];
        sum += s * s;
    }
    return audio.frames() > 2 * edge ? sum / static_cast<double>(audio.frames() - 2 * edge) : 0.0;
}

TEST(Resampler, FiltersOutWhatFortyEightKilohertzCannotHoldInsteadOfFoldingItDown) {
    // A 30 kHz tone in a 96 kHz file would come back as an 18 kHz whistle if it were aliased. The
    // clip's abrupt ends are broadband clicks whatever the filter: the level is taken between them.
    const DecodedAudio ultrasound = testing::makeSine(96000, 1, 0.25, 30000.0, 0.5f);
    const DecodedAudio converted = convertToMixFormat(ultrasound);
    ASSERT_EQ(converted.frames(), 12000u);
    EXPECT_LT(10.0 * std::log10(meanSquare(converted, 0, 0.02) / meanSquare(ultrasound, 0)), -90.0);
}

TEST(Resampler, KeepsTheTwoChannelsOfAStereoSourceApart) {
    DecodedAudio stereo = testing::makeSine(44100, 2, 0.25, 1000.0, 0.5f);
    for (std::size_t i = 0; i < stereo.frames(); ++i) stereo.samples[2 * i + 1] = 0.0f;
    const DecodedAudio converted = convertToMixFormat(stereo);
    EXPECT_NEAR(meanSquare(converted, 0), meanSquare(stereo, 0), 0.01 * meanSquare(stereo, 0));
    EXPECT_LT(meanSquare(converted, 1), 1e-12) << "the silent side stays silent";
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
