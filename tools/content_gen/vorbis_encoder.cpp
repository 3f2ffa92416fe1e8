/*
 * Turns a 16-bit PCM clip into an Ogg Vorbis file held in memory. encodeVorbis() drives one
 * VorbisStream through start(), write() and take(), in that order and once each. start() puts the
 * header pages into bytes_, write() feeds samples to the encoder, and drain() moves finished
 * packets through the Ogg stream into the same buffer.
 */
#include "content_gen/vorbis_encoder.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace brindle::content {

namespace {

// Owns the libvorbis/libogg state for one encode and releases it in every path.
class VorbisStream {
  public:
    VorbisStream() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    // The flags matter because start() can fail before dsp_, block_ and stream_ are set up.
    // Teardown runs in reverse order of setup, as block_ depends on dsp_ and dsp_ on info_.
    ~VorbisStream() {
        if (streamReady_) ogg_stream_clear(&stream_);
        if (blockReady_) vorbis_block_clear(&block_);
        if (dspReady_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // dsp_ keeps a pointer to info_, and block_ one to dsp_, so a copied object would point into
    // the original.
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    Status<> start(int channels, int rate, float quality, int serial) {
        if (vorbis_encode_init_vbr(&info_, channels, rate, quality) != 0) {
            return Error{"the Vorbis encoder refused the format"};
        }
        vorbis_comment_add_tag(&comment_, "ENCODER", "brindle-content-gen");
        vorbis_analysis_init(&dsp_, &info_);
        dspReady_ = true;
        vorbis_block_init(&dsp_, &block_);
        blockReady_ = true;
        ogg_stream_init(&stream_, serial);
        streamReady_ = true;
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &commentHeader);
        ogg_stream_packetin(&stream_, &codeHeader);
        // Flushing closes the page even though it is not full, so the audio packets begin on a
        // fresh page, as Ogg Vorbis requires.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
        return {};
    }

    void write(const PcmClip& clip) {
        constexpr long kFrames = 1024;
        // A frame is one sample per channel; integer division drops an incomplete last frame, so 5
        // stereo samples give 2 frames.
        const long totalFrames = static_cast<long>(clip.samples.size()) / clip.channels;
        for (long first = 0; first < totalFrames; first += kFrames) {
            const long count = std::min(kFrames, totalFrames - first);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            for (long f = 0; f < count; ++f) {
                for (int c = 0; c < clip.channels; ++c) {
                    buffer[c][f] =
                        clip.samples[static_cast<std::size_t>((first + f) * clip.channels + c)] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            drain();
        }
        // A count of zero marks the end of the input, so the encoder releases its last blocks and
        // flags the final packet.
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
    }

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    void drain() {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                // Only pages that have filled up come out here; the last, partly filled one waits
                // for the end-of-stream flush below.
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) append(page);
            }
        }
        ogg_page page;
        if (ogg_stream_eos(&stream_) != 0) {
            while (ogg_stream_flush(&stream_, &page) != 0) append(page);
        }
    }
    // The page points into memory owned by stream_, so its bytes are copied before the next Ogg
    // call.
    void append(const ogg_page& page) {
        bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
        bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool dspReady_ = false, blockReady_ = false, streamReady_ = false;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

Result<std::vector<std::uint8_t>> encodeVorbis(const PcmClip& clip, int serialNumber, float quality) {
    if (clip.channels < 1 || clip.samples.empty()) return Error{"nothing to encode"};
    VorbisStream stream;
    if (Status<> s = stream.start(clip.channels, clip.sampleRate, quality, serialNumber); !s.ok()) {
        return s.error();
    }
    stream.write(clip);
    return stream.take();
}

}  // namespace brindle::content
