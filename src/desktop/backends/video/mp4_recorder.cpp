/*
 * Records queued pictures and sound into an MP4 file on one worker thread. Callers only append
 * jobs under the mutex; the thread takes them in order and hands them to Encoder, which fixes
 * their place in time, compresses them and writes packets. The mutex guards the queue, the spare
 * buffers and the published counts, while the libav objects belong to the thread and need no lock.
 * An End job is the last one queued, so everything committed before it is encoded before the file
 * is closed and the shared answer is set.
 */
#include "desktop/backends/video/mp4_recorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/log.hpp"
#include "desktop/backends/video/frame_pacer.hpp"
#include "desktop/backends/video/sample_placer.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace brindle::video {

namespace {

// Pictures waiting for the encoder beyond this are dropped: at 1280x720 each holds 3.7 MB, and a
// recorder that cannot keep up must not take the machine's memory with it.
constexpr int kMaxQueuedPictures = 8;
// Sound stamps within 20 ms of where the timeline ends are taken as following on.
constexpr double kSoundToleranceSeconds = 0.02;
constexpr std::int64_t kAudioBitRate = 128000;

std::string avMessage(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// These deleters take the pointer by value, so the libav calls that want its address clear only
// the local copy.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

}  // namespace

// The libav side: the muxer, the two encoders and the conversion. Used by the thread only.
struct Mp4Recorder::Encoder {
    Mp4Settings settings;
    // A raw pointer because libav allocates it through an out parameter; the destructor frees it.
    AVFormatContext* format = nullptr;
    CodecContext video;
    CodecContext audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    std::unique_ptr<SwsContext, SwsFree> convert;
    FramePtr picture;
    PacketPtr packet;
    // Tells the destructor and close() whether format->pb must be closed; avformat_free_context
    // does not do that.
    bool fileOpen = false;
    // Decides in close() between finishing the file and removing it, since a trailer may only
    // follow a written header.
    bool headerWritten = false;
    std::string failure;  // set once writing failed; nothing more is encoded then
    FramePacer pacer;
    SamplePlacer placer;
    // One vector per channel. All of them grow and shrink together, so pending[0] stands for the
    // length of each.
    std::vector<std::vector<float>> pending;  // planar sound not yet in a whole encoder frame
    // Sound frames handed to the encoder so far, which is also the timestamp of the next block.
    std::int64_t audioPts = 0;

    // At 48000 Hz the tolerance comes to 0.02 * 48000 = 960 frames.
    explicit Encoder(const Mp4Settings& s)
        : settings(s),
          pacer(s.frameRate),
          placer(s.sampleRate, std::llround(kSoundToleranceSeconds * s.sampleRate)),
          pending(static_cast<size_t>(s.channelCount)) {}

    ~Encoder() {
        if (fileOpen) avio_closep(&format->pb);
        avformat_free_context(format);
    }

    Status<> open();
    Status<> openVideo();
    Status<> openAudio();
    // Keeps only the first error, as later ones are usually its consequences. A non-empty failure
    // is also the switch that stops further encoding.
    void fail(const std::string& what, int code) {
        if (failure.empty()) failure = what + ": " + avMessage(code);
    }
    // Sends `frame` (null: flush) to `codec` and writes every packet it gives back.
    void encode(AVCodecContext& codec, AVStream& stream, AVFrame* frame);
    void addPicture(const RecordedPicture& picture, RecorderCounts& counts);
    void repeatPicture(int copies, RecorderCounts& counts);
    void addSamples(const std::vector<float>& interleaved, double seconds, RecorderCounts& counts);
    void appendSilence(std::int64_t frames);
    void encodeSound(bool flushPartial, RecorderCounts& counts);
    Result<std::filesystem::path> close(double endSeconds, RecorderCounts& counts);
};

// Options, flags and the preset must be set before avcodec_open2, and the stream parameters copied
// after it, because opening fills in the codec's header data.
Status<> Mp4Recorder::Encoder::openVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) return Error{"FFmpeg has no libx264 encoder"};
    video.reset(avcodec_alloc_context3(codec));
    AVCodecContext& c = *video;
    c.width = settings.width;
    c.height = settings.height;
    // One tick is one output frame, so a picture's timestamp is simply its frame number.
    c.time_base = {1, settings.frameRate};
    c.framerate = {settings.frameRate, 1};
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.bit_rate = settings.videoBitRate;
    // Counted in frames: 3 seconds at 30 frames a second gives a key frame at least every 90
    // frames.
    c.gop_size = settings.keyFrameIntervalSeconds * settings.frameRate;
    // Without B-frames, packets leave the encoder in the order the pictures are shown.
    c.max_b_frames = 0;
    // Two threads of its own: enough to keep up with 30 frames a second of 720p at this preset,
    // and few enough to leave the frame loop its cores.
    c.thread_count = 2;
    // MP4 keeps the codec's parameter sets in the file header rather than in front of key frames,
    // so the encoder must put them in its extradata.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c.priv_data, "preset", "veryfast", 0);
    if (int e = avcodec_open2(&c, codec, nullptr); e < 0)
        return Error{"cannot open the H.264 encoder: " + avMessage(e)};
    videoStream = avformat_new_stream(format, nullptr);
    if (!videoStream) return Error{"cannot add the video stream"};
    videoStream->time_base = c.time_base;
    videoStream->avg_frame_rate = c.framerate;
    avcodec_parameters_from_context(videoStream->codecpar, &c);

    // Input and output have the same size, so only the pixel format changes.
    convert.reset(sws_getContext(c.width, c.height, AV_PIX_FMT_RGBA, c.width, c.height, AV_PIX_FMT_YUV420P,
                                 SWS_POINT, nullptr, nullptr, nullptr));
    if (!convert) return Error{"cannot convert RGBA pictures to YUV 4:2:0"};
    // This one frame is reused for every picture, and keeps the last converted one so that it can
    // be repeated.
    picture.reset(av_frame_alloc());
    picture->format = c.pix_fmt;
    picture->width = c.width;
    picture->height = c.height;
    if (int e = av_frame_get_buffer(picture.get(), 0); e < 0)
        return Error{"cannot allocate a picture: " + avMessage(e)};
    return {};
}

Status<> Mp4Recorder::Encoder::openAudio() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return Error{"FFmpeg has no AAC encoder"};
    audio.reset(avcodec_alloc_context3(codec));
    AVCodecContext& c = *audio;
    // Planar float: each channel has its own plane, which is why sound is held per channel in
    // `pending`.
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.sample_rate = settings.sampleRate;
    av_channel_layout_default(&c.ch_layout, settings.channelCount);
    c.bit_rate = kAudioBitRate;
    // One tick is one sample per channel, so timestamps count sound frames.
    c.time_base = {1, settings.sampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int e = avcodec_open2(&c, codec, nullptr); e < 0)
        return Error{"cannot open the AAC encoder: " + avMessage(e)};
    audioStream = avformat_new_stream(format, nullptr);
    if (!audioStream) return Error{"cannot add the audio stream"};
    audioStream->time_base = c.time_base;
    avcodec_parameters_from_context(audioStream->codecpar, &c);
    return {};
}

// Both streams must exist before the header is written, as the header describes them. On an early
// return the flags still show how far it got, and close() and the destructor act on them.
Status<> Mp4Recorder::Encoder::open() {
    const std::string path = settings.path.string();
    if (int e = avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()); e < 0)
        return Error{"cannot make an MP4 writer: " + avMessage(e)};
    if (Status<> v = openVideo(); !v) return v;
    if (Status<> a = openAudio(); !a) return a;
    if (int e = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE); e < 0)
        return Error{"cannot write '" + path + "': " + avMessage(e)};
    fileOpen = true;
    if (int e = avformat_write_header(format, nullptr); e < 0)
        return Error{"cannot write the MP4 header of '" + path + "': " + avMessage(e)};
    headerWritten = true;
    packet.reset(av_packet_alloc());
    return {};
}

// One frame in may give no packet or several, so packets are drained until the encoder asks for
// more input (EAGAIN) or, after a flush, reports its end (EOF). Once flushed, a codec takes no
// more frames.
void Mp4Recorder::Encoder::encode(AVCodecContext& codec, AVStream& stream, AVFrame* frame) {
    if (!failure.empty()) return;
    if (int e = avcodec_send_frame(&codec, frame); e < 0) return fail("the encoder refused a frame", e);
    while (true) {
        const int e = avcodec_receive_packet(&codec, packet.get());
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
        if (e < 0) return fail("encoding failed", e);
        // The muxer may choose another time base when the header is written. If the stream had
        // 1/15360, frame 2 at 30 frames a second would become 2 * 512 = 1024.
        av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
        packet->stream_index = stream.index;
        // Takes over the packet's data and leaves the packet blank for the next round. It also
        // holds packets back as needed to interleave sound and video by time.
        if (int w = av_interleaved_write_frame(format, packet.get()); w < 0)
            return fail("writing the video file failed", w);
    }
}

void Mp4Recorder::Encoder::addPicture(const RecordedPicture& recorded, RecorderCounts& counts) {
    // Asked before the conversion, so a picture whose frame is already taken costs no colour
    // conversion.
    const int copies = pacer.copiesFor(recorded.seconds);
    if (copies == 0 || !failure.empty()) {
        ++counts.picturesDropped;
        return;
    }
    // The encoder may still hold a reference to the previous contents; this gives the frame a
    // buffer of its own before it is overwritten.
    if (int e = av_frame_make_writable(picture.get()); e < 0) return fail("cannot reuse the picture", e);
    // Bottom row first in, top row first out: start at the last row and step backwards.
    const int stride = settings.width * 4;
    // For 1280x720 the stride is 5120 bytes and the last row starts at 5120 * 719 = 3681280.
    // commitFrame() has checked the buffer's size, which keeps this within it.
    const std::uint8_t* lastRow = recorded.rgba.data() + static_cast<size_t>(stride) * (settings.height - 1);
    const std::uint8_t* planes[1] = {lastRow};
    const int strides[1] = {-stride};
    sws_scale(convert.get(), planes, strides, 0, settings.height, picture->data, picture->linesize);
    repeatPicture(copies, counts);
}

// Expects the pacer to have already advanced past these copies. If frames 5, 6 and 7 are due,
// nextFrame() is 8 and copies is 3, so the timestamps run 8 - 3 + 0 = 5 up to 7.
void Mp4Recorder::Encoder::repeatPicture(int copies, RecorderCounts& counts) {
    for (int i = 0; i < copies && failure.empty(); ++i) {
        picture->pts = pacer.nextFrame() - copies + i;
        encode(*video, *videoStream, picture.get());
        ++counts.framesWritten;
    }
}

void Mp4Recorder::Encoder::appendSilence(std::int64_t frames) {
    for (std::vector<float>& channel : pending)
        channel.insert(channel.end(), static_cast<size_t>(frames), 0.0f);
}

// The placer decides how much silence goes first and which part of the block is kept; whole
// encoder frames are then sent and the rest waits in `pending`. The failure check must come first:
// if opening failed there may be no audio encoder to ask for its frame size.
void Mp4Recorder::Encoder::addSamples(const std::vector<float>& interleaved, double seconds,
                                      RecorderCounts& counts) {
    if (!failure.empty()) return;
    const auto channels = static_cast<size_t>(settings.channelCount);
    const auto frames = static_cast<std::int64_t>(interleaved.size() / channels);
    const SamplePlacement place = placer.place(seconds, frames);
    appendSilence(place.silenceBefore);
    for (std::int64_t f = place.skip; f < place.skip + place.keep; ++f)
        for (size_t c = 0; c < channels; ++c)
            pending[c].push_back(interleaved[static_cast<size_t>(f) * channels + c]);
    encodeSound(false, counts);
}

// Sends sound in blocks of the encoder's frame size. With 2500 samples pending and a size of 1024,
// two blocks go out and 452 samples stay. Only close() sets flushPartial, because a short block is
// allowed only as the very last one.
void Mp4Recorder::Encoder::encodeSound(bool flushPartial, RecorderCounts& counts) {
    const auto frameSize = static_cast<size_t>(audio->frame_size > 0 ? audio->frame_size : 1024);
    while (failure.empty() && (pending[0].size() >= frameSize || (flushPartial && !pending[0].empty()))) {
        const size_t n = std::min(frameSize, pending[0].size());
        // A fresh frame for each block, since the encoder may keep a reference to the one before.
        FramePtr frame(av_frame_alloc());
        frame->nb_samples = static_cast<int>(n);
        frame->format = audio->sample_fmt;
        frame->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
        if (int e = av_frame_get_buffer(frame.get(), 0); e < 0) return fail("cannot allocate sound", e);
        for (size_t c = 0; c < pending.size(); ++c) {
            std::copy_n(pending[c].begin(), n, reinterpret_cast<float*>(frame->extended_data[c]));
            pending[c].erase(pending[c].begin(), pending[c].begin() + static_cast<std::ptrdiff_t>(n));
        }
        frame->pts = audioPts;
        audioPts += static_cast<std::int64_t>(n);
        encode(*audio, *audioStream, frame.get());
        counts.samplesWritten += static_cast<std::int64_t>(n);
    }
}

// Brings both tracks to the end time, then flushes both encoders, then writes the trailer. The
// order matters: flushing ends a codec's input, and the trailer must follow the last packet.
Result<std::filesystem::path> Mp4Recorder::Encoder::close(double endSeconds, RecorderCounts& counts) {
    std::error_code ignored;
    if (!headerWritten) {
        if (fileOpen) avio_closep(&format->pb);
        fileOpen = false;
        // create() has already made an empty file at this path, so a failed start has to remove
        // it.
        std::filesystem::remove(settings.path, ignored);
        return Error{"the recording '" + settings.path.string() + "' could not start: " + failure};
    }
    // Gives 0 when no picture ever arrived, which leaves framesWritten at 0 and leads to the file
    // being removed below.
    repeatPicture(pacer.copiesToEnd(endSeconds), counts);
    appendSilence(placer.silenceTo(endSeconds));
    encodeSound(true, counts);
    encode(*video, *videoStream, nullptr);
    encode(*audio, *audioStream, nullptr);
    // Whatever was written before a failure is closed as a file that plays up to that point.
    const int trailer = av_write_trailer(format);
    const int closed = avio_closep(&format->pb);
    fileOpen = false;
    // An earlier encoding failure alone does not discard the file; it is only logged further down.
    if (trailer < 0 || closed < 0 || counts.framesWritten == 0) {
        std::filesystem::remove(settings.path, ignored);
        std::string why = !failure.empty() ? failure
                          : trailer < 0    ? "cannot finish the MP4 file: " + avMessage(trailer)
                          : closed < 0     ? "cannot close the MP4 file: " + avMessage(closed)
                                           : std::string("no picture was recorded");
        return Error{"the recording '" + settings.path.string() + "' was not kept: " + why};
    }
    if (!failure.empty())
        logWarning("the recording '" + settings.path.string() + "' stops early: " + failure);
    return settings.path;
}

// Checks the settings before anything divides by them or sizes a buffer from them. An existing
// file at the path is emptied.
Result<std::unique_ptr<Mp4Recorder>> Mp4Recorder::create(const Mp4Settings& s) {
    if (s.width <= 0 || s.height <= 0 || s.width % 2 || s.height % 2)
        return Error{"a recording needs an even, positive frame size, not " + std::to_string(s.width) + "x" +
                     std::to_string(s.height)};
    if (s.frameRate <= 0 || s.sampleRate <= 0 || (s.channelCount != 1 && s.channelCount != 2) ||
        s.keyFrameIntervalSeconds <= 0 || s.videoBitRate <= 0)
        return Error{
            "a recording needs a positive frame rate, sample rate, bit rate and key-frame interval "
            "and one or two channels"};
    // The file is made here, so a folder that cannot take it fails at once; the encoders are
    // opened on the recorder's thread, since opening H.264 takes long enough to stall a frame.
    const int fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Error{"cannot write '" + s.path.string() + "': " + std::strerror(errno)};
    ::close(fd);
    // The encoders' statistics would fill the terminal; their errors reach us as return codes.
    av_log_set_level(AV_LOG_ERROR);
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<Mp4Recorder>(new Mp4Recorder(s, std::make_unique<Encoder>(s)));
}

Mp4Recorder::Mp4Recorder(const Mp4Settings& settings, std::unique_ptr<Encoder> encoder)
    : settings_(settings), encoder_(std::move(encoder)), future_(answer_.get_future().share()) {
    // Started in the body, once every member that run() uses has been constructed.
    thread_ = std::thread([this] { run(); });
}

Mp4Recorder::~Mp4Recorder() {
    // The end time is only as far as the video written so far, for example 90 frames / 30 = 3.0 s,
    // so no repeats are added. Pictures still queued are encoded first, and if finish() was called
    // before, this changes nothing.
    finish(counts().framesWritten / static_cast<double>(settings_.frameRate));
    // The thread uses the encoder and the queue, so it must have ended before the members are
    // destroyed.
    thread_.join();
}

void Mp4Recorder::commitFrame(RecordedPicture picture) {
    const size_t bytes = static_cast<size_t>(settings_.width) * static_cast<size_t>(settings_.height) * 4;
    std::lock_guard lock(mutex_);
    if (ended_) return;
    // The limit covers waiting pictures only; the one being encoded has already left the count.
    if (picture.rgba.size() != bytes || queuedPictures_ >= kMaxQueuedPictures) {
        ++droppedAtCommit_;
        return;
    }
    ++queuedPictures_;
    // The stamp travels inside the picture, so the job's own `seconds` stays unused here.
    jobs_.push_back({.kind = Job::Kind::Picture, .picture = std::move(picture), .samples = {}, .seconds = 0});
    wake_.notify_one();
}

// A recycled buffer still holds an old picture, so the caller must overwrite all of it. A new one
// is allocated after the lock is released, to keep the thread and other callers from waiting.
std::vector<std::uint8_t> Mp4Recorder::takeBuffer() {
    {
        std::lock_guard lock(mutex_);
        if (!spareBuffers_.empty()) {
            std::vector<std::uint8_t> buffer = std::move(spareBuffers_.back());
            spareBuffers_.pop_back();
            return buffer;
        }
    }
    return std::vector<std::uint8_t>(static_cast<size_t>(settings_.width) *
                                     static_cast<size_t>(settings_.height) * 4);
}

// Copies the samples, so the caller may reuse its memory as soon as this returns.
void Mp4Recorder::commitSamples(std::span<const float> interleaved, double seconds) {
    if (interleaved.empty()) return;
    std::lock_guard lock(mutex_);
    if (ended_) return;
    jobs_.push_back({.kind = Job::Kind::Samples,
                     .picture = {},
                     .samples = std::vector<float>(interleaved.begin(), interleaved.end()),
                     .seconds = seconds});
    wake_.notify_one();
}

std::shared_future<Result<std::filesystem::path>> Mp4Recorder::finish(double endSeconds) {
    std::lock_guard lock(mutex_);
    // Setting the flag and queueing the job under one lock guarantees a single End job with
    // nothing behind it, so the promise is set once.
    if (!ended_) {
        ended_ = true;
        jobs_.push_back({.kind = Job::Kind::End, .picture = {}, .samples = {}, .seconds = endSeconds});
        wake_.notify_one();
    }
    return future_;
}

RecorderCounts Mp4Recorder::counts() const {
    std::lock_guard lock(mutex_);
    RecorderCounts counts = counts_;
    // Kept apart from counts_ because the thread overwrites that struct whole after each job.
    counts.picturesDropped += droppedAtCommit_;
    return counts;
}

// Opens the encoders without holding the mutex, so commits can queue up meanwhile. If opening
// fails the loop still runs: pictures are counted as dropped, sound is ignored, and the End job
// reports the error.
void Mp4Recorder::run() {
    if (Status<> opened = encoder_->open(); !opened) encoder_->failure = opened.error().message;
    RecorderCounts counts;  // the thread's own, published after each job
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers a job queued before the wait began as well as spurious
            // wake-ups.
            wake_.wait(lock, [this] { return !jobs_.empty(); });
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (job.kind == Job::Kind::Picture) --queuedPictures_;
        }
        Result<std::filesystem::path> answer = Error{""};
        switch (job.kind) {
            case Job::Kind::Picture:
                encoder_->addPicture(job.picture, counts);
                break;
            case Job::Kind::Samples:
                encoder_->addSamples(job.samples, job.seconds, counts);
                break;
            case Job::Kind::End:
                answer = encoder_->close(job.seconds, counts);
                break;
        }
        {
            // Done before the answer is set, so whoever sees the future ready also reads the final
            // counts.
            std::lock_guard lock(mutex_);
            counts_ = counts;
            // Only pictures of the right size reach this point, so every spare buffer fits; the
            // cap bounds the memory they hold.
            if (job.kind == Job::Kind::Picture && spareBuffers_.size() < kMaxQueuedPictures)
                spareBuffers_.push_back(std::move(job.picture.rgba));
        }
        if (job.kind == Job::Kind::End) {
            answer_.set_value(std::move(answer));
            return;
        }
    }
}

}  // namespace brindle::video
