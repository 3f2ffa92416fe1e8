// libFuzzer entry point: arbitrary bytes through the clip loader, which reaches the WAV and Ogg
// decoders and the resampler. Any crash, sanitizer report or runaway allocation is a bug.
#include <cstddef>
#include <cstdint>
#include <span>

#include "desktop/backends/audio/clip_loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A short limit keeps each run fast; the limit checks themselves are what is exercised.
    const brindle::audio::DecodeLimits limits{.maxSeconds = 10.0};
    (void)brindle::audio::loadClip(std::span(reinterpret_cast<const std::byte*>(data), size), "fuzz", limits);
    return 0;
}
