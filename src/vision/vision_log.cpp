/*
 * Passes each message to one process-wide sink, under a mutex that keeps logging and replacing the
 * sink from overlapping.
 */
#include "vision/vision_log.hpp"

#include <iostream>
#include <mutex>
#include <utility>

namespace brindle::vision {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

VisionLogSink& currentSink() {
    static VisionLogSink sink = [](VisionLogLevel level, std::string_view message) {
        const char* tag = level == VisionLogLevel::Info      ? "info"
                          : level == VisionLogLevel::Warning ? "warning"
                                                             : "error";
        std::cerr << "[vision " << tag << "] " << message << '\n';
    };
    return sink;
}

}  // namespace

void visionLog(VisionLogLevel level, std::string_view message) {
    std::lock_guard lock(sinkMutex());
    // The sink runs while the lock is held, so it must not call visionLog() or setVisionLogSink()
    // itself: the mutex is not recursive.
    if (currentSink()) currentSink()(level, message);
}

VisionLogSink setVisionLogSink(VisionLogSink sink) {
    std::lock_guard lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace brindle::vision
