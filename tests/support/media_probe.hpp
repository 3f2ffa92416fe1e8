// What ffprobe and ffmpeg say about a video file, for the tests of recordings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brindle::testing {

struct ProbedStream {
    std::string codec;  // "h264", "aac", ...
    int width = 0, height = 0;
    std::string frameRate;  // r_frame_rate, "30/1"
    long frames = 0;        // frames counted by decoding
    int sampleRate = 0, channels = 0;
};

struct ProbedMedia {
    std::optional<ProbedStream> video;
    std::optional<ProbedStream> audio;
    double durationSeconds = 0;
    // The loudest sample of the sound in dBFS (ffmpeg's volumedetect); -91 for digital silence.
    double maxVolumeDb = -91;
};

// Empty when ffprobe cannot read the file as media.
std::optional<ProbedMedia> probeMedia(const std::filesystem::path& file);

}  // namespace brindle::testing
