/*
 * Keeps the newest mixed audio in a ring that one writer fills and readers copy without locks.
 * Frames are numbered from the start and a frame's slot is its number modulo the capacity. The
 * writer announces its range in writing_, stores the samples, then publishes them in written_. A
 * reader copies up to written_ and afterwards checks writing_ to discard what was overwritten
 * meanwhile.
 */
#include "audio_tap.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "audio_format.hpp"

namespace brindle::audio {

AudioTap::AudioTap(std::size_t capacityFrames)
    : capacity_(capacityFrames),
      samples_(std::make_unique<std::atomic<float>[]>(capacityFrames * kMixChannels)) {
    assert(capacityFrames > 0 && "an audio tap needs room for at least one frame");
}

void AudioTap::write(const float* frames, std::size_t frameCount) noexcept {
    // Only the newest `capacity_` frames can survive; the ones before are lost to the reader.
    const std::size_t kept = std::min(frameCount, capacity_);
    // Skipped frames still count in the numbering, which keeps timestamps right. With room for
    // 100, a block of 250 skips 150 and stores the last 100.
    const std::size_t skipped = frameCount - kept;
    const std::uint64_t start = written_.load(std::memory_order_relaxed) + skipped;
    const std::uint64_t end = start + kept;
    // Announce the overwrite before doing it, so a reader that copied these slots can tell.
    writing_.store(end, std::memory_order_relaxed);
    // Pairs with the acquire fence in read(): a reader that copied one of the new samples is sure
    // to see the announcement too.
    std::atomic_thread_fence(std::memory_order_release);
    const float* source = frames + skipped * kMixChannels;
    for (std::uint64_t frame = start; frame < end; ++frame) {
        const std::size_t slot = static_cast<std::size_t>(frame % capacity_) * kMixChannels;
        for (std::size_t c = 0; c < kMixChannels; ++c) {
            samples_[slot + c].store(*source++, std::memory_order_relaxed);
        }
    }
    // Release order makes the samples visible to a reader that loads this value with acquire.
    written_.store(end, std::memory_order_release);
}

TapRead AudioTap::read(std::span<float> out) {
    const TapRead result = read(reader_, out);
    // The cursor's own count is a plain value, so it is mirrored into an atomic.
    dropped_.store(reader_.dropped, std::memory_order_relaxed);
    return result;
}

TapRead AudioTap::read(TapCursor& cursor, std::span<float> out) {
    TapRead result;
    std::uint64_t& position = cursor.position;
    const std::uint64_t available = written_.load(std::memory_order_acquire);
    // A reader more than one ring behind jumps to the oldest frame still held. With capacity 100,
    // 250 written and position 120, it drops 30 and moves to 150.
    if (available - position > capacity_) {
        cursor.dropped += available - capacity_ - position;
        position = available - capacity_;
    }
    std::size_t count = std::min<std::uint64_t>(out.size() / kMixChannels, available - position);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t slot = static_cast<std::size_t>((position + i) % capacity_) * kMixChannels;
        for (std::size_t c = 0; c < kMixChannels; ++c) {
            out[i * kMixChannels + c] = samples_[slot + c].load(std::memory_order_relaxed);
        }
    }
    // Frames the writer started overwriting while we copied are not trustworthy: drop them.
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::uint64_t overwrittenBefore = writing_.load(std::memory_order_relaxed);
    // Continuing with 100 frames copied from 150: if writing_ has reached 280, frames before 180
    // are suspect. The first 30 are cut, the other 70 move to the front, and position becomes 180.
    if (overwrittenBefore > capacity_ && overwrittenBefore - capacity_ > position) {
        const std::uint64_t torn = std::min<std::uint64_t>(overwrittenBefore - capacity_ - position, count);
        std::memmove(out.data(), out.data() + torn * kMixChannels,
                     (count - torn) * kMixChannels * sizeof(float));
        cursor.dropped += overwrittenBefore - capacity_ - position;
        position = overwrittenBefore - capacity_;
        count -= static_cast<std::size_t>(torn);
    }
    result.frames = count;
    // Taken after both corrections and before position advances, so it belongs to the first frame
    // returned; frame 96000 gives 2.0 seconds.
    result.firstFrameSeconds = static_cast<double>(position) / kMixRate;
    position += count;
    result.droppedFrames = cursor.dropped;
    return result;
}

void AudioTap::skipToLatest() {
    skipToLatest(reader_);
}

void AudioTap::skipToLatest(TapCursor& cursor) const {
    // Frames passed over here are skipped on purpose and are not added to the dropped count.
    cursor.position = written_.load(std::memory_order_acquire);
}

}  // namespace brindle::audio
