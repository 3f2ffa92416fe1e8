// Reading the screen back without waiting for the GPU: each read goes into a pixel-buffer object
// and is handed out a frame or two later, once the GPU has filled it.
//
// queue() starts a copy of the screen's back buffer into the next free buffer of a small ring and
// returns at once; collect() hands out, in order, every read that the GPU has finished, and leaves
// the others for a later call. When every buffer is still waiting, queue() skips the read rather
// than stall the frame (and counts it). Pixels are RGBA, the bottom row first, as GL reads them.
//
// Usage, once per frame with the context current:
//     reader.collect([](const ScreenPixels& p) { copy p.rgba ... });
//     ... draw ...
//     reader.queue(width, height, std::chrono::steady_clock::now());
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace brindle::gl {

struct ScreenPixels {
    std::span<const std::uint8_t> rgba;  // width * height * 4 bytes, valid during the callback
    int width = 0;
    int height = 0;
    std::chrono::steady_clock::time_point stamp;  // as given to queue()
};

class AsyncScreenReader {
  public:
    AsyncScreenReader() = default;
    ~AsyncScreenReader();  // needs the context current
    AsyncScreenReader(const AsyncScreenReader&) = delete;
    AsyncScreenReader& operator=(const AsyncScreenReader&) = delete;

    // False when the read was skipped (all buffers busy) or the size is empty.
    bool queue(int width, int height, std::chrono::steady_clock::time_point stamp);
    void collect(const std::function<void(const ScreenPixels&)>& deliver);
    // Forgets reads not yet collected (when nobody wants them any more).
    void discard();

    std::uint64_t skipped() const { return skipped_; }

  private:
    static constexpr std::size_t kBuffers = 3;
    struct Slot {
        GLuint buffer = 0;
        GLsizeiptr capacity = 0;
        GLsync fence = nullptr;  // set while a read is in flight
        int width = 0, height = 0;
        std::chrono::steady_clock::time_point stamp;
    };
    std::array<Slot, kBuffers> slots_{};
    std::size_t next_ = 0;    // the slot the next read goes into
    std::size_t oldest_ = 0;  // the slot the next collect looks at first
    std::uint64_t skipped_ = 0;
};

}  // namespace brindle::gl
