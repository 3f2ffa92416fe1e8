/*
 * Copies the back buffer into a ring of pixel buffers and delivers each copy once its fence has
 * signalled. queue() fills the slot at next_ and collect() empties from oldest_, so reads come out
 * in the order they went in. A non-null fence marks a slot as in flight, and both sides rely on
 * that.
 */
#include "desktop/backends/gl/async_screen_reader.hpp"

namespace brindle::gl {

AsyncScreenReader::~AsyncScreenReader() {
    discard();
    for (Slot& slot : slots_)
        if (slot.buffer) glDeleteBuffers(1, &slot.buffer);
}

bool AsyncScreenReader::queue(int width, int height, std::chrono::steady_clock::time_point stamp) {
    if (width <= 0 || height <= 0) return false;
    Slot& slot = slots_[next_];
    // A fence here means the ring is full: after three reads with no collect(), next_ is back at 0
    // and the fourth is skipped.
    if (slot.fence) {
        ++skipped_;
        return false;
    }
    // Widened before multiplying, so the product is not computed in int. 1920 x 1080 gives 8294400
    // bytes.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(width) * height * 4;
    if (!slot.buffer) glGenBuffers(1, &slot.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    // Compared for equality, not just for room, because collect() passes capacity on as the length
    // of the picture.
    if (slot.capacity != bytes) {
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
        slot.capacity = bytes;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // With a pack buffer bound, the null pointer is an offset into it, so the call need not wait
    // for the pixels.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    slot.width = width;
    slot.height = height;
    slot.stamp = stamp;
    next_ = (next_ + 1) % kBuffers;
    return true;
}

void AsyncScreenReader::collect(const std::function<void(const ScreenPixels&)>& deliver) {
    for (std::size_t i = 0; i < kBuffers; ++i) {
        Slot& slot = slots_[oldest_];
        if (!slot.fence) return;
        // A zero timeout asks without waiting; the first flush makes sure the fence gets there.
        const GLenum state = glClientWaitSync(slot.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
        // Stops at the first unfinished read, so later ones cannot overtake it.
        if (state == GL_TIMEOUT_EXPIRED) return;
        glDeleteSync(slot.fence);
        slot.fence = nullptr;
        oldest_ = (oldest_ + 1) % kBuffers;
        // The slot is already released, so a failed wait loses this one picture and the ring moves
        // on.
        if (state == GL_WAIT_FAILED) continue;
        glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
        const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, slot.capacity, GL_MAP_READ_BIT);
        if (mapped) {
            deliver(
                {.rgba = {static_cast<const std::uint8_t*>(mapped), static_cast<std::size_t>(slot.capacity)},
                 .width = slot.width,
                 .height = slot.height,
                 .stamp = slot.stamp});
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
}

void AsyncScreenReader::discard() {
    for (Slot& slot : slots_) {
        if (slot.fence) glDeleteSync(slot.fence);
        slot.fence = nullptr;
    }
    // Both indices must restart together, or collect() would look at an empty slot and miss later
    // reads. The buffers are kept for reuse.
    next_ = oldest_ = 0;
}

}  // namespace brindle::gl
