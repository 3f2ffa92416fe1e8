// Checks a recording made with `brindle --audio-out` against what should be heard when. Each
// check names a window in seconds from the start of the file:
//   level:START:END:MIN_DB        the window's RMS level is at least MIN_DB (dB of full scale)
//   quiet:START:END:MAX_DB        the window's RMS level is at most MAX_DB
//   burst:START:END:MIN_DB        the loudest 10 ms of the window stands at least MIN_DB above the
//                                 window's median 10 ms (a click heard over the music)
//   hiss:START:END:EDGE_HZ:MAX_DB the energy at or above EDGE_HZ is at most MAX_DB against the
//                                 energy below it
// Prints every measured figure; exits 1 when a check fails, 2 on bad arguments or file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "band_energy.hpp"
#include "desktop/backends/audio/wav_reader.hpp"

namespace {

using brindle::audio::DecodedAudio;

std::vector<std::byte> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

// The left channel between two times.
std::vector<float> window(const DecodedAudio& audio, double start, double end) {
    const auto frames = audio.frames();
    const auto first = std::min(frames, static_cast<std::size_t>(std::max(0.0, start) * audio.sampleRate));
    const auto last = std::min(frames, static_cast<std::size_t>(std::max(0.0, end) * audio.sampleRate));
    std::vector<float> out;
    for (std::size_t i = first; i < last; ++i) out.push_back(audio.samples[i * 2]);
    return out;
}

double rmsDb(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return 10.0 * std::log10(std::max(sum / static_cast<double>(std::max<std::size_t>(count, 1)), 1e-20));
}

// Runs one check; false when it fails.
bool check(const DecodedAudio& audio, const std::string& checkText) {
    std::vector<std::string> parts;
    std::stringstream in(checkText);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    const std::string& kind = parts.empty() ? checkText : parts[0];
    const std::size_t wanted = kind == "hiss" ? 5 : 4;
    if (parts.size() != wanted) throw std::invalid_argument(checkText);
    const double start = std::stod(parts[1]), end = std::stod(parts[2]), limit = std::stod(parts.back());
    const std::vector<float> s = window(audio, start, end);
    if (s.empty()) {
        std::printf("%s: the recording does not reach this window\n", checkText.c_str());
        return false;
    }
    double figure = 0;
    bool ok = false;
    if (kind == "level" || kind == "quiet") {
        figure = rmsDb(s, 0, s.size());
        ok = kind == "level" ? figure >= limit : figure <= limit;
    } else if (kind == "burst") {
        const std::size_t block = static_cast<std::size_t>(audio.sampleRate) / 100;
        std::vector<double> blocks;
        for (std::size_t at = 0; at + block <= s.size(); at += block) blocks.push_back(rmsDb(s, at, block));
        if (blocks.size() < 3) throw std::invalid_argument(checkText);
        std::vector<double> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        const auto loudest = std::max_element(blocks.begin(), blocks.end());
        figure = *loudest - sorted[sorted.size() / 2];
        std::printf("%s: loudest 10 ms at %.2f s\n", checkText.c_str(),
                    start + static_cast<double>(loudest - blocks.begin()) * 0.01);
        ok = figure >= limit;
    } else if (kind == "hiss") {
        figure = brindle::audio::testing::splitEnergy(s, 1, 0, audio.sampleRate, std::stod(parts[3]))
                     .aboveDecibels();
        ok = figure <= limit;
    } else {
        throw std::invalid_argument(checkText);
    }
    std::printf("%s: %.1f dB %s\n", checkText.c_str(), figure, ok ? "ok" : "FAILED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sound_check FILE.wav CHECK...\n");
        return 2;
    }
    const std::vector<std::byte> bytes = readFile(argv[1]);
    auto decoded = brindle::audio::decodeWav(bytes, argv[1], brindle::audio::DecodeLimits{});
    if (!decoded.ok() || !decoded.value().isMixFormat()) {
        std::fprintf(stderr, "sound_check: %s is not a 48 kHz stereo WAV recording\n", argv[1]);
        return 2;
    }
    bool all = true;
    for (int i = 2; i < argc; ++i) {
        try {
            all = check(decoded.value(), argv[i]) && all;
        } catch (const std::exception&) {
            std::fprintf(stderr, "sound_check: cannot read the check '%s'\n", argv[i]);
            return 2;
        }
    }
    return all ? 0 : 1;
}
