/*
 * Produces audio test data in memory: decoded clips, WAV files as bytes, and Ogg Vorbis streams. A
 * decoded clip can be passed to encodeOgg, and setLastGranulePosition can then change the end
 * position that the resulting stream declares while keeping its checksum valid. Samples are
 * interleaved frame by frame in the decoded clips, and multi-byte header fields are written low
 * byte first.
 */
#include "audio_fixtures.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace brindle::audio::testing {

DecodedAudio makeSine(int sampleRate, int channels, double seconds, double frequency, float amplitude) {
    DecodedAudio audio;
    audio.name = "sine";
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    // A fractional frame is cut off. Half a second at 44100 Hz gives 22050 frames, which is 44100
    // samples in stereo.
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    audio.samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // Time is derived from the frame index instead of being summed step by step, so rounding
        // errors do not build up over a long clip.
        const double t = static_cast<double>(i) / sampleRate;
        const auto value = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * t));
        for (int c = 0; c < channels; ++c) audio.samples.push_back(value);
    }
    return audio;
}

// Makes a clip already in the mixer's rate and channel count. Exactly two samples are pushed per
// frame, so this holds only while kMixChannels is 2.
std::shared_ptr<const DecodedAudio> makeConstantClip(std::size_t frames, float left, float right) {
    auto clip = std::make_shared<DecodedAudio>();
    clip->name = "constant";
    clip->sampleRate = kMixRate;
    clip->channels = kMixChannels;
    for (std::size_t i = 0; i < frames; ++i) {
        clip->samples.push_back(left);
        clip->samples.push_back(right);
    }
    return clip;
}

// Stores the low byte first, so 0x1234 becomes 34 12. The at calls throw if the buffer is too
// short, so the buffer must already have its full size.
void putU16(std::vector<std::byte>& bytes, std::size_t at, std::uint16_t value) {
    bytes.at(at) = static_cast<std::byte>(value & 0xFF);
    bytes.at(at + 1) = static_cast<std::byte>(value >> 8);
}

void putU32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    putU16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    putU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::vector<std::byte> buildWav(const WavLayout& layout, const std::vector<std::byte>& data) {
    const bool extensible = layout.formatTag == 0xFFFE;
    // The extensible form adds a 2-byte extension size and 22 bytes of extension to the basic 16.
    const std::size_t fmtSize = extensible ? 40 : 16;
    // Room for the RIFF header, the fmt chunk with its own header, and the data chunk's header: 44
    // bytes in the basic form. The vector starts zeroed, so bytes that are not written below stay
    // zero.
    std::vector<std::byte> out(12 + 8 + fmtSize + 8);
    auto tag = [&out](std::size_t at, const char* text) {
        for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::byte>(text[i]);
    };
    const auto blockAlign = static_cast<std::uint16_t>(layout.channels * layout.bitsPerSample / 8);
    tag(0, "RIFF");
    // The RIFF size leaves out the tag and the size field itself. With 100 data bytes in the basic
    // form it is 44 - 8 + 100 = 136.
    putU32(out, 4, static_cast<std::uint32_t>(out.size() - 8 + data.size()));
    tag(8, "WAVE");
    tag(12, "fmt ");
    putU32(out, 16, static_cast<std::uint32_t>(fmtSize));
    putU16(out, 20, layout.formatTag);
    putU16(out, 22, layout.channels);
    putU32(out, 24, layout.sampleRate);
    putU32(out, 28, layout.sampleRate * blockAlign);
    putU16(out, 32, blockAlign);
    putU16(out, 34, layout.bitsPerSample);
    if (extensible) {
        putU16(out, 36, 22);                    // size of the extension
        putU16(out, 38, layout.bitsPerSample);  // valid bits
        putU16(out, 44, 1);                     // sub-format GUID starts with the PCM tag
    }
    // The data header follows the fmt chunk, at offset 36 in the basic form and 60 in the
    // extensible one.
    tag(20 + fmtSize, "data");
    putU32(out, 24 + fmtSize, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

namespace {

// The page only points into memory that libogg owns and reuses, so header and body are copied out
// before the next call on the stream.
void appendPage(std::vector<std::byte>& out, const ogg_page& page) {
    auto append = [&out](const unsigned char* p, long n) {
        for (long i = 0; i < n; ++i) out.push_back(static_cast<std::byte>(p[i]));
    };
    append(page.header, page.header_len);
    append(page.body, page.body_len);
}

}  // namespace

std::vector<std::byte> encodeOgg(const DecodedAudio& audio, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, audio.channels, audio.sampleRate, quality) != 0) {
        throw std::runtime_error("vorbisenc refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number keeps this field of the page headers the same from run to run.
    ogg_stream_init(&stream, 1234);

    std::vector<std::byte> out;
    ogg_packet identification, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    // A Vorbis decoder expects the three header packets in exactly this order, ahead of any audio.
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing forces the headers out even though they do not fill a page, so that the audio
    // starts on a fresh page as Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    // Moves every block that is ready through analysis and bitrate management into the Ogg stream.
    // Only pages that are already due are taken out here; the remainder waits for later packets or
    // the final flush.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) appendPage(out, page);
            }
        }
    };
    const std::size_t frames = audio.frames();
    constexpr std::size_t kChunk = 1024;
    for (std::size_t start = 0; start < frames; start += kChunk) {
        // The last chunk may be shorter: 2500 frames are sent as 1024, 1024 and 452.
        const std::size_t n = std::min(kChunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < audio.channels; ++c) {
                // The encoder wants one array per channel, while the source is interleaved. Frame
                // 5 of the second stereo channel is read from index 5 * 2 + 1 = 11.
                buffer[c][i] = audio.samples[(start + i) * static_cast<std::size_t>(audio.channels) +
                                             static_cast<std::size_t>(c)];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    // Once the end is marked, the encoder releases the blocks it was holding back, so the stream
    // must be drained once more before the last flush.
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    // Teardown runs from the dependent objects to those they use; the DSP state refers to info, so
    // info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Rewrites the end position in the last page of a complete Ogg stream that begins on a page
// boundary. An empty stream makes the at calls throw.
void setLastGranulePosition(std::vector<std::byte>& stream, std::uint64_t granule) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < stream.size();) {
        last = at;
        // A page has a 27-byte header whose last byte counts the segments, then one length byte
        // per segment, then the body. Two segments of 255 and 10 bytes make a page of 27 + 2 + 265
        // = 294 bytes, and the next page starts right after it.
        const auto segments = std::to_integer<std::size_t>(stream.at(at + 26));
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += std::to_integer<std::size_t>(stream.at(at + 27 + i));
        at += 27 + segments + body;
    }
    // The position takes 8 bytes from offset 6 of the page, low byte first.
    for (std::size_t i = 0; i < 8; ++i) stream.at(last + 6 + i) = static_cast<std::byte>(granule >> (8 * i));

    // Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, computed with the CRC field zeroed.
    for (std::size_t i = 22; i < 26; ++i) stream[last + i] = std::byte{0};
    std::uint32_t crc = 0;
    for (std::size_t i = last; i < stream.size(); ++i) {
        // Each byte enters at the top of the register because this CRC works from the highest bit
        // down. It starts at zero and has no final inversion.
        crc ^= std::to_integer<std::uint32_t>(stream[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // The checksum is written back only after the whole page has been read, since its own field
    // had to count as zero.
    for (std::size_t i = 0; i < 4; ++i) stream[last + 22 + i] = static_cast<std::byte>(crc >> (8 * i));
}

}  // namespace brindle::audio::testing
