/*
 * libvorbisfile reads the bytes through callbacks over an in-memory stream, and its separate
 * channel planes are woven into interleaved samples. Probing and decoding share one opening step
 * that checks the framing, opens the decoder and holds the announced format and length against the
 * limits. Probing ends there; decoding then pulls blocks until the stream runs out, checking
 * format and length again as it goes. The decoder keeps a pointer to the stream, which in turn
 * only views the caller's bytes, so each must outlive the one that uses it.
 */
#include "ogg_reader.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ogg_framing.hpp"

namespace brindle::audio {
namespace {

// `position` never exceeds bytes.size(): reads stop at the end and seeks outside the range are
// refused. The subtraction in readFromMemory relies on this.
struct MemoryStream {
    std::span<const std::byte> bytes;
    std::size_t position = 0;
};

// Follows fread: it copies whole items only and returns their number, 0 at the end. With 10 bytes
// left and items of 4, it copies 2 items and leaves 2 bytes unread.
std::size_t readFromMemory(void* destination, std::size_t size, std::size_t count, void* source) {
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    std::size_t available = (stream->bytes.size() - stream->position) / size;
    std::size_t items = std::min(count, available);
    std::memcpy(destination, stream->bytes.data() + stream->position, items * size);
    stream->position += items * size;
    return items;
}

int seekInMemory(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(stream->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream->position);
    if (whence == SEEK_END) base = size;
    ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, since the library seeks to the end and asks for the
    // position to learn the length. A refused seek leaves the position as it was.
    if (target < 0 || target > size) return -1;
    stream->position = static_cast<std::size_t>(target);
    return 0;
}

long tellInMemory(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

// Owns an open OggVorbis_File so every exit path clears it.
class VorbisFile {
  public:
    VorbisFile() = default;
    // A copy would share the decoder's internal allocations, and both destructors would clear
    // them.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }

    int open(MemoryStream& stream) {
        // There is no close callback because the stream does not own its bytes.
        const ov_callbacks callbacks{readFromMemory, seekInMemory, nullptr, tellInMemory};
        int status = ov_open_callbacks(&stream, &file_, nullptr, 0, callbacks);
        // Remembered so that the destructor calls ov_clear only after a successful open.
        open_ = status == 0;
        return status;
    }
    OggVorbis_File* get() { return &file_; }

  private:
    OggVorbis_File file_{};
    bool open_ = false;
};

std::string describeVorbisError(long code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EFAULT:
            return "decoder fault";
        case OV_HOLE:
            return "gap in the stream";
        case OV_EBADLINK:
            return "bad link in a chained stream";
        case OV_EINVAL:
            return "invalid stream";
        default:
            return "decoder error " + std::to_string(code);
    }
}

// Opens the stream and checks what it announces against `limits`; `maxFrames` is what they allow.
Result<ClipInfo> openChecked(VorbisFile& file, MemoryStream& stream, const std::string& name,
                             const DecodeLimits& limits, std::size_t& maxFrames) {
    auto fail = [&name](const std::string& why) { return Error{"Ogg '" + name + "': " + why}; };
    if (Status<> framed = checkOggFraming(stream.bytes); !framed) return fail(framed.error().message);
    if (int status = file.open(stream); status != 0) return fail(describeVorbisError(status));

    const vorbis_info* info = ov_info(file.get(), -1);
    if (info == nullptr) return fail("no stream information");
    const int channels = info->channels;
    const long rate = info->rate;
    // Rejecting counts below 1 here also keeps the division by `channels` further down from
    // dividing by zero.
    if (channels < 1 || channels > limits.maxChannels) {
        return fail("unsupported channel count " + std::to_string(channels));
    }
    if (rate < limits.minSampleRate || rate > limits.maxSampleRate) {
        return fail("unsupported sample rate " + std::to_string(rate));
    }
    // The stricter of two limits, both in frames. For example, 60 s at 44100 Hz allows 2,646,000
    // frames, but a cap of 4,000,000 samples in stereo allows 2,000,000, which wins.
    maxFrames = std::min(static_cast<std::size_t>(limits.maxSeconds * static_cast<double>(rate)),
                         limits.maxSamples / static_cast<std::size_t>(channels));
    const ogg_int64_t announced = ov_pcm_total(file.get(), -1);
    // Must come before the cast to size_t below, which would turn a negative error code into a
    // huge length.
    if (announced < 0) return fail("length unknown: " + describeVorbisError(announced));
    if (static_cast<std::size_t>(announced) > maxFrames) {
        return fail("longer than the limit of " + std::to_string(limits.maxSeconds) + " seconds");
    }
    if (announced == 0) return fail("no audio");
    return ClipInfo{static_cast<int>(rate), channels, static_cast<std::size_t>(announced)};
}

}  // namespace

Result<ClipInfo> probeOgg(std::span<const std::byte> bytes, const std::string& name,
                          const DecodeLimits& limits) {
    // Declared before the decoder so that it is destroyed after it; decodeOgg keeps the same
    // order.
    MemoryStream stream{bytes};
    VorbisFile file;
    std::size_t maxFrames = 0;
    return openChecked(file, stream, name, limits, maxFrames);
}

Result<DecodedAudio> decodeOgg(std::span<const std::byte> bytes, const std::string& name,
                               const DecodeLimits& limits) {
    auto fail = [&name](const std::string& why) { return Error{"Ogg '" + name + "': " + why}; };
    MemoryStream stream{bytes};
    VorbisFile file;
    std::size_t maxFrames = 0;
    const Result<ClipInfo> opened = openChecked(file, stream, name, limits, maxFrames);
    if (!opened) return opened.error();
    const int channels = opened.value().channels;
    const long rate = opened.value().sampleRate;
    const auto announced = opened.value().frames;

    DecodedAudio audio;
    audio.name = name;
    audio.sampleRate = static_cast<int>(rate);
    audio.channels = channels;
    auto& samples = audio.samples;
    // The announced length comes from the last page's granule position, which a hostile stream
    // can inflate; reserve no more than a generous expansion of the bytes really given.
    constexpr std::size_t kMaxSamplesPerInputByte = 64;
    // A 1000-byte file that announces 10 million stereo frames reserves 64,000 samples. This is
    // only a head start, as push_back still grows the vector if more audio really comes out.
    samples.reserve(std::min(static_cast<std::size_t>(announced) * static_cast<std::size_t>(channels),
                             bytes.size() * kMaxSamplesPerInputByte));
    std::size_t frames = 0;
    for (;;) {
        float** planes = nullptr;
        int section = 0;
        // May return fewer than the 4096 frames asked for; 0 is the end of the stream and a
        // negative value an error. The planes belong to the decoder and are used up before the
        // next call.
        long got = ov_read_float(file.get(), &planes, 4096, &section);
        if (got == 0) break;
        if (got < 0) return fail(describeVorbisError(got) + " after " + std::to_string(frames) + " frames");
        // A chained stream can change format from one section to the next, and openChecked looked
        // at only one. The loop below indexes the planes by the first channel count, so a
        // different one must stop here.
        const vorbis_info* sectionInfo = ov_info(file.get(), section);
        if (sectionInfo == nullptr || sectionInfo->channels != channels || sectionInfo->rate != rate) {
            return fail("chained stream changes its channel count or rate");
        }
        frames += static_cast<std::size_t>(got);
        // Counts what is really decoded, since the announced length is only the stream's own
        // claim. The test comes before the block is stored, so `samples` never exceeds the limit.
        if (frames > maxFrames) {
            return fail("decodes past the limit of " + std::to_string(limits.maxSeconds) + " seconds");
        }
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < channels; ++c) {
                float value = planes[c][i];
                // Frames are the outer loop, so stereo comes out as left, right, left, right. NaN
                // and infinities become silence, as they would otherwise spread through the
                // resampling and mixing that follow.
                samples.push_back(std::isfinite(value) ? value : 0.0f);
            }
        }
    }
    // The announced length was not zero, but the decoder may still have delivered nothing.
    if (frames == 0) return fail("no audio");
    return audio;
}

}  // namespace brindle::audio
