/*
 * Collects the mixer's sound in memory, frame by frame, and encodes it when finished. The
 * constructor sets the cursor and registers a render hook; drain() then appends what the tap
 * holds, and finish() stops the hook, drains once more and writes the file. The destructor calls
 * finish() as well, which does nothing the second time.
 */
#include "desktop/bindings/player/sound_file_recorder.hpp"

#include <cstdio>

#include "base/log.hpp"
#include "desktop/backends/audio/wav_writer.hpp"
#include "desktop/bindings/player/player.hpp"
#include "platform/file_system.hpp"

namespace brindle::player {

SoundFileRecorder::SoundFileRecorder(Engine& engine, DesktopPlayer& player, std::string path)
    : tap_(player.audioTap()), path_(std::move(path)), buffer_(std::size_t{4096} * audio::kMixChannels) {
    tap_.skipToLatest(cursor_);
    firstFrame_ = cursor_.position;
    hook_ = engine.addHook(FramePhase::Render, [this] { drain(); });
}

SoundFileRecorder::~SoundFileRecorder() {
    if (Status<> written = finish(); !written) logError(written.error().message);
}

Status<> SoundFileRecorder::finish() {
    if (finished_) return {};
    // Set before the write, so a failed one is not tried again by the destructor.
    finished_ = true;
    hook_.reset();
    drain();
    audio::DecodedAudio recorded;
    recorded.name = path_;
    recorded.sampleRate = audio::kMixRate;
    recorded.channels = audio::kMixChannels;
    recorded.samples = std::move(samples_);
    const std::vector<std::byte> wav = audio::encodeWav(recorded, audio::WavEncoding::Float32);
    if (!FileSystem::writeBytes(path_, wav.data(), wav.size()))
        return Error{"the sound recording could not be written to '" + path_ +
                     "' (is the disk full, or the folder gone or not writable?)"};
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", recorded.lengthSeconds());
    std::string line = "sound recording: " + std::string(seconds) + " s written to '" + path_ + "'";
    if (cursor_.dropped > 0) line += ", " + std::to_string(cursor_.dropped) + " frames of it lost to stalls";
    logInfo(line);
    return {};
}

void SoundFileRecorder::drain() {
    while (true) {
        const audio::TapRead read = tap_.read(cursor_, buffer_);
        if (read.frames == 0) return;
        // The cursor already stands behind this read, so going back by its length gives its first
        // frame, counted from the start of recording. If that is frame 1000 and 900 stereo frames
        // are stored, the gap is 2000 - 1800 = 200 zero samples.
        const std::uint64_t readFrom = cursor_.position - read.frames - firstFrame_;
        const std::size_t gap = static_cast<std::size_t>(readFrom) * audio::kMixChannels - samples_.size();
        samples_.insert(samples_.end(), gap, 0.0f);
        samples_.insert(samples_.end(), buffer_.begin(),
                        buffer_.begin() + static_cast<std::ptrdiff_t>(read.frames * audio::kMixChannels));
    }
}

}  // namespace brindle::player
