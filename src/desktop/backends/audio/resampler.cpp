#include "resampler.hpp"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>

#include "base/log.hpp"

namespace brindle::audio {
namespace {

struct SwrFree {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using SwrHandle = std::unique_ptr<SwrContext, SwrFree>;

// The SoX engine; a libswresample built without it gets its own engine with a long filter, whose
// images near the source's Nyquist frequency are higher but still far below the clip.
SwrHandle makeContext(int rate, int channels) {
    for (const bool sox : {true, false}) {
        AVChannelLayout layout;
        av_channel_layout_default(&layout, channels);
        SwrContext* raw = nullptr;
        if (swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_FLT, kMixRate, &layout, AV_SAMPLE_FMT_FLT, rate,
                                0, nullptr) < 0) {
            return nullptr;
        }
        SwrHandle context(raw);
        if (sox) {
            av_opt_set_int(raw, "resampler", SWR_ENGINE_SOXR, 0);
        } else {
            av_opt_set_int(raw, "filter_size", 128, 0);
        }
        if (swr_init(raw) >= 0) return context;
    }
    return nullptr;
}

// The ends are padded by point reflection (2·x[0] − x[n]), which continues the level and slope
// there, so that a clip starting or ending mid-wave does not ring through the filter. The padding
// is a whole number of periods of the two rates, so that it maps to a whole number of output frames
// and is cut off exactly; an odd rate whose period is too long gets libswresample's own edges.
constexpr std::size_t kPadFrames = 512;

std::size_t padFramesFor(int rate) {
    const auto period = static_cast<std::size_t>(rate / std::gcd(rate, kMixRate));
    if (period > 4 * kPadFrames) return 0;
    return (kPadFrames + period - 1) / period * period;
}

// `frames` frames of padding before the first frame (head) or after the last, mirrored through it.
std::vector<float> pointReflection(const DecodedAudio& source, std::size_t frames, bool head) {
    const auto channels = static_cast<std::size_t>(source.channels);
    const std::size_t last = source.frames() - 1;
    const std::size_t edge = head ? 0 : last;
    std::vector<float> pad(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // Head: pad frame i stands `frames - i` before the edge; tail: `i + 1` after it.
        const std::size_t distance = head ? frames - i : i + 1;
        const std::size_t mirrored = head ? std::min(edge + distance, last) : edge - std::min(distance, edge);
        for (std::size_t c = 0; c < channels; ++c) {
            pad[i * channels + c] =
                2.0f * source.samples[edge * channels + c] - source.samples[mirrored * channels + c];
        }
    }
    return pad;
}

// Feeds `frames` frames, or flushes what the filter still holds when `input` is null, and appends
// what comes out.
bool feed(SwrContext* context, const float* input, int frames, int channels, std::vector<float>& out) {
    const int room = swr_get_out_samples(context, frames);
    if (room < 0) return false;
    const std::size_t used = out.size();
    const auto stride = static_cast<std::size_t>(channels);
    out.resize(used + static_cast<std::size_t>(room) * stride);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data() + used);
    const auto* source = reinterpret_cast<const std::uint8_t*>(input);
    const int written = swr_convert(context, &target, room, input ? &source : nullptr, frames);
    if (written < 0) return false;
    out.resize(used + static_cast<std::size_t>(written) * stride);
    return true;
}

// The padded clip at 48 kHz with the source's own channel count; empty when libswresample fails.
std::vector<float> resample(const DecodedAudio& source, std::size_t padFrames) {
    std::vector<float> out;
    SwrHandle context = makeContext(source.sampleRate, source.channels);
    if (!context) return out;
    const int channels = source.channels;
    const std::vector<float> head = pointReflection(source, padFrames, true);
    const std::vector<float> tail = pointReflection(source, padFrames, false);
    const auto pad = static_cast<int>(padFrames);
    if (pad > 0 && !feed(context.get(), head.data(), pad, channels, out)) return {};
    // swr_convert counts frames in an int: long clips go in pieces.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const std::size_t total = source.frames();
    const auto stride = static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at < total; at += kPiece) {
        const auto frames = static_cast<int>(std::min(kPiece, total - at));
        if (!feed(context.get(), source.samples.data() + at * stride, frames, channels, out)) return {};
    }
    if (pad > 0 && !feed(context.get(), tail.data(), pad, channels, out)) return {};
    if (!feed(context.get(), nullptr, 0, channels, out)) return {};
    return out;
}

}  // namespace

DecodedAudio convertToMixFormat(const DecodedAudio& source) {
    DecodedAudio out;
    out.name = source.name;
    out.sampleRate = kMixRate;
    out.channels = kMixChannels;
    const std::size_t inFrames = source.frames();
    if (inFrames == 0 || source.sampleRate <= 0 || source.channels <= 0) return out;

    const auto inRate = static_cast<std::uint64_t>(source.sampleRate);
    const std::uint64_t outFrames = (inFrames * std::uint64_t{kMixRate} + inRate / 2) / inRate;
    const std::size_t pad = source.sampleRate == kMixRate ? 0 : padFramesFor(source.sampleRate);
    const std::vector<float> converted =
        source.sampleRate == kMixRate ? source.samples : resample(source, pad);
    const std::size_t skip = pad * kMixRate / static_cast<std::size_t>(source.sampleRate);
    if (converted.empty()) {
        logError("clip '" + source.name + "': libswresample could not convert it to 48 kHz");
        return out;
    }
    const auto stride = static_cast<std::size_t>(source.channels);
    const std::size_t available = converted.size() / stride;
    out.samples.resize(static_cast<std::size_t>(outFrames) * kMixChannels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Rounding of the rate ratio may leave the filter a frame short at the end: hold the last.
        const std::size_t from = std::min(skip + i, available - 1);
        for (std::size_t c = 0; c < kMixChannels; ++c) {
            out.samples[i * kMixChannels + c] = converted[from * stride + std::min(c, stride - 1)];
        }
    }
    return out;
}

}  // namespace brindle::audio
