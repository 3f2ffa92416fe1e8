// The resampler on the content build's own spoken names: every English name clip (22.05 kHz mono
// Ogg Vorbis) converted to 48 kHz keeps its speech and gains no hiss above the source's band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "band_energy.hpp"
#include "desktop/backends/audio/ogg_reader.hpp"
#include "desktop/backends/audio/resampler.hpp"

namespace brindle::audio {
namespace {

constexpr int kNameClips = 26;

std::vector<std::byte> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

double energyOf(const DecodedAudio& audio, int channel) {
    double sum = 0.0;
    for (std::size_t i = 0; i < audio.frames(); ++i) {
        const double s =
            audio.samples[i * static_cast<std::size_t>(audio.channels) + static_cast<std::size_t>(channel)];
        sum += s * s;
    }
    return sum / static_cast<double>(audio.frames());
}

TEST(VoiceResampling, SpokenNamesAtFortyEightKilohertzCarryNoHissAboveElevenKilohertz) {
    double worst = -1e9;
    for (int i = 0; i < kNameClips; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "name_%02d.ogg", i);
        const std::string path = std::string(BRINDLE_STREAMING_ASSETS_DIR) + "/voices/english/" + name;
        const std::vector<std::byte> bytes = readFile(path);
        ASSERT_FALSE(bytes.empty()) << path;
        Result<DecodedAudio> decoded = decodeOgg(bytes, name, DecodeLimits{});
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        const DecodedAudio& voice = decoded.value();
        ASSERT_EQ(voice.sampleRate, 22050) << name << ": the conversion measured here is 22.05 kHz to 48 kHz";

        const DecodedAudio converted = convertToMixFormat(voice);
        ASSERT_TRUE(converted.isMixFormat());
        // The speech itself comes through at its level (a filter that dulled or dropped it would
        // also pass the hiss figure).
        const double levelChange = 10.0 * std::log10(energyOf(converted, 0) / energyOf(voice, 0));
        EXPECT_NEAR(levelChange, 0.0, 0.2) << name;
        const double hiss = testing::splitEnergy(converted.samples, 2, 0, kMixRate, 11000.0).aboveDecibels();
        EXPECT_LT(hiss, -60.0) << name << ": energy above 11 kHz against the speech below";
        worst = std::max(worst, hiss);
    }
    std::printf("energy above 11 kHz, the worst of %d spoken names: %.1f dB\n", kNameClips, worst);
}

}  // namespace
}  // namespace brindle::audio
