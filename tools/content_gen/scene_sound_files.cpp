/*
 * Synthesises the scene tunes and the click, encodes them as Ogg Vorbis and writes them under the
 * given folder; a separate pass reads them back and rates them. Writing does not measure levels,
 * so a clip that is too loud shows up only in the check, which needs the files to be on disk
 * already. Both passes walk the same tune list, finish with the click and stop at the first error.
 */
#include "content_gen/scene_sound_files.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content_gen/file_io.hpp"
#include "content_gen/music_synth.hpp"
#include "content_gen/random.hpp"
#include "content_gen/vorbis_encoder.hpp"

namespace brindle::content {
namespace {

namespace fs = std::filesystem;

Status<> encodeTo(const PcmClip& clip, const fs::path& path, const std::string& tag) {
    // The mask clears the top bit, so the cast gives a non-negative stream serial, and it comes
    // from the tag rather than a clock or counter.
    const int serial = static_cast<int>(seedFromName(tag.c_str()) & 0x7fffffff);
    auto encoded = encodeVorbis(clip, serial);
    if (!encoded.ok()) return Error{tag + ": " + encoded.error().message};
    return writeFileAtomically(path, encoded.value());
}

struct Decoded {
    std::vector<float> samples;  // the first channel
    double seconds = 0;
};

Result<Decoded> decodeVorbisFile(const fs::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return Error{path.string() + ": not an Ogg Vorbis file"};
    Decoded out;
    const vorbis_info* info = ov_info(&file, -1);
    const long rate = info != nullptr ? info->rate : 0;
    float** pcm = nullptr;
    int section = 0;
    long frames = 0;
    // Each call yields at most 4096 frames, zero at the end of the stream and a negative value on
    // an error, so the last value tells the two endings apart below.
    while ((frames = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        // The buffer belongs to the decoder, so the samples are copied out before the next read.
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + frames);
    }
    // Cleared before the error test so that a damaged stream releases the decoder too.
    ov_clear(&file);
    if (frames < 0 || rate <= 0) return Error{path.string() + ": the Vorbis stream is damaged"};
    out.seconds = static_cast<double>(out.samples.size()) / static_cast<double>(rate);
    return out;
}

std::string decibels(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f dB", value);
    return text;
}

Status<> rate(const fs::path& path, const LevelBounds& bounds, double expectedSeconds) {
    auto decoded = decodeVorbisFile(path);
    if (!decoded.ok()) return decoded.status();
    const std::vector<float>& s = decoded.value().samples;
    if (std::abs(decoded.value().seconds - expectedSeconds) > 0.01) {
        return Error{path.string() + ": lasts " + std::to_string(decoded.value().seconds) + " s, expected " +
                     std::to_string(expectedSeconds)};
    }
    double peak = 0, sum = 0;
    for (float x : s) {
        peak = std::max(peak, static_cast<double>(std::abs(x)));
        sum += static_cast<double>(x) * x;
    }
    // The floors keep log10 away from zero: silence reads as -180 dB on both scales. A peak of
    // 0.25 gives about -12.0 dB, and a mean square of 0.001 gives -30 dB, both inside the music
    // bounds.
    const double peakDb = 20.0 * std::log10(std::max(peak, 1e-9));
    const double rmsDb = 10.0 * std::log10(std::max(sum / static_cast<double>(s.size()), 1e-18));
    if (peakDb < bounds.minPeak || peakDb > bounds.maxPeak || rmsDb < bounds.minRms ||
        rmsDb > bounds.maxRms) {
        return Error{path.string() + ": peak " + decibels(peakDb) + " and RMS " + decibels(rmsDb) +
                     ", expected a peak of " + decibels(bounds.minPeak) + " to " + decibels(bounds.maxPeak) +
                     " and an RMS of " + decibels(bounds.minRms) + " to " + decibels(bounds.maxRms)};
    }
    return {};
}

}  // namespace

std::string musicFile(const std::string& tune) {
    return "sounds/music_" + tune + ".ogg";
}

Status<> writeSceneSounds(const fs::path& streamingAssets) {
    for (const Tune& tune : sceneTunes()) {
        auto clip = synthesiseTune(tune);
        if (!clip.ok()) return clip.status();
        if (Status<> s = encodeTo(clip.value(), streamingAssets / musicFile(tune.name), "music_" + tune.name);
            !s.ok()) {
            return s;
        }
    }
    return encodeTo(synthesiseClick(), streamingAssets / kClickSoundFile, "click");
}

// Synthesises each clip again only for its length; the samples themselves are not compared with
// the file.
Status<> checkSceneSounds(const fs::path& streamingAssets) {
    for (const Tune& tune : sceneTunes()) {
        auto clip = synthesiseTune(tune);
        if (!clip.ok()) return clip.status();
        if (Status<> s = rate(streamingAssets / musicFile(tune.name), kMusicLevels, clip.value().seconds());
            !s.ok()) {
            return s;
        }
    }
    return rate(streamingAssets / kClickSoundFile, kClickLevels, synthesiseClick().seconds());
}

}  // namespace brindle::content
