/*
 * Hands out picture buffers at their final size straight away and fills them from one worker
 * thread. start() probes the headers, allocates each buffer and puts it both in targets_ and in
 * the queue; the two cv::Mat headers share pixels, so what the worker writes appears in the desk's
 * targets. A wait marks pictures as wanted, and the worker decodes them and marks them done. The
 * mutex guards the flags, while pixels are written outside it and may be read once done has been
 * seen under the lock.
 */
#include "desktop/bindings/tracking/desk_pictures.hpp"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/log.hpp"
#include "vision/image_file.hpp"

namespace brindle::tracking {
namespace {

// Enough of a file for its header: a PNG's comes first, a JPEG's after its metadata.
constexpr std::size_t kHeaderBytes = 256 * 1024;

// A header that cannot be read makes start() fail as a whole, unlike a later decoding failure,
// which costs only that picture.
Result<cv::Size> probeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read the picture " + path.string()};
    std::vector<std::uint8_t> head(kHeaderBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer leaves the stream in a failed state, so the byte count tells
    // what arrived.
    head.resize(static_cast<std::size_t>(in.gcount()));
    auto size = vision::probeImageSize(head);
    if (!size) return Error{path.string() + ": " + size.error().message};
    return size;
}

// How many pictures past the one the desk is showing are decoded before it asks for them: one
// would do while a tour shows each for seconds; two cover a desk that skips one.
constexpr std::size_t kAhead = 2;

}  // namespace

struct DeskPictures::Queue {
    struct Picture {
        ContentPicture source;
        cv::Mat pixels;  // shares the buffer of the picture in targets_
        bool wanted = false;
        bool done = false;
    };
    std::vector<Picture> pictures;
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;

    // Under the lock: the pictures from `first` on, up to kAhead past it, are to be decoded.
    void want(std::size_t first) {
        // With first = 0 this marks 0, 1 and 2; the size bound cuts the range short at the end of
        // the list.
        for (std::size_t i = first; i < pictures.size() && i <= first + kAhead; ++i)
            pictures[i].wanted = true;
        changed.notify_all();
    }

    void wait(std::size_t index) {
        std::unique_lock lock(mutex);
        if (pictures[index].done || stop) return;
        want(index);
        changed.wait(lock, [&] { return pictures[index].done || stop; });
    }

    void read() {
        std::unique_lock lock(mutex);
        for (;;) {
            const auto next = [this] {
                // Index order decides, not the order of requests: with 1 and 5 both wanted, 1 is
                // read first.
                return std::find_if(pictures.begin(), pictures.end(),
                                    [](const Picture& p) { return p.wanted && !p.done; });
            };
            changed.wait(lock, [&] { return stop || next() != pictures.end(); });
            if (stop) return;
            // The reference stays valid while the lock is released, because the vector no longer
            // grows once the worker runs.
            Picture& picture = *next();
            lock.unlock();
            auto loaded = loadContentPicture(picture.source);
            // For another size copyTo would allocate a new buffer, and the one in targets_ would
            // never be filled.
            if (loaded && loaded.value().rgb.size() == picture.pixels.size()) {
                loaded.value().rgb.copyTo(picture.pixels);
            } else {
                logWarning("virtual desk: the picture of '" + picture.source.name + "' is left black: " +
                           (loaded ? "its size changed while it was read" : loaded.error().message));
                // The buffer has held no defined pixels until now. The picture still becomes done
                // below, or its waiters would block until stop.
                picture.pixels.setTo(cv::Scalar::all(0));
            }
            lock.lock();
            picture.done = true;
            changed.notify_all();
        }
    }
};

Result<std::unique_ptr<DeskPictures>> DeskPictures::start(const std::filesystem::path& streamingAssets,
                                                          const PictureSelection& selection) {
    auto index = readContentIndex(streamingAssets);
    if (!index) return index.error();
    std::unique_ptr<DeskPictures> pictures(new DeskPictures());
    pictures->queue_ = std::make_shared<Queue>();
    const std::shared_ptr<Queue>& queue = pictures->queue_;
    std::vector<ContentPicture> selected = selectPictures(std::move(index).value(), selection);
    queue->pictures.reserve(selected.size());
    for (ContentPicture& source : selected) {
        auto printed = probeFile(source.path);
        if (!printed) return printed.error();
        // Allocated, not written: the pages of a buffer cost memory once the worker fills them.
        vision::PrintedTarget target{source.name, cv::Mat(keptPictureSize(printed.value()), CV_8UC3),
                                     source.widthMetres};
        Queue::Picture& picture = queue->pictures.emplace_back();
        // Shares the buffer, so it has to come before the target is moved away.
        picture.pixels = target.rgb;
        switch (source.kind) {
            case PictureKind::Card:
                pictures->targets_.cards.push_back(std::move(target));
                break;
            case PictureKind::Page:
                pictures->targets_.pages.push_back(std::move(target));
                break;
            case PictureKind::ColouredPage:
                pictures->targets_.colouredPages.push_back(std::move(target));
                break;
            case PictureKind::Showcase:
                pictures->targets_.showcase.push_back(std::move(target));
                break;
        }
        picture.source = std::move(source);
    }
    // No lock is needed yet, as the worker starts on the next line.
    queue->want(0);
    pictures->worker_ = std::thread([queue] { queue->read(); });
    return pictures;
}

DeskPictures::~DeskPictures() {
    {
        // Set under the lock, so a thread that has just tested its condition and is about to sleep
        // cannot miss the notification.
        std::lock_guard lock(queue_->mutex);
        queue_->stop = true;
    }
    queue_->changed.notify_all();
    // When start() returns early on an error, no thread exists to join.
    if (worker_.joinable()) worker_.join();
}

std::function<void()> DeskPictures::readyOf(const cv::Mat& picture) const {
    // Matches by buffer address, so a clone finds nothing. The returned function shares ownership
    // of the queue and may outlive this object.
    for (std::size_t i = 0; i < queue_->pictures.size(); ++i)
        if (queue_->pictures[i].pixels.data == picture.data) return [queue = queue_, i] { queue->wait(i); };
    return {};
}

}  // namespace brindle::tracking
