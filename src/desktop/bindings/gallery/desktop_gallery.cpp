/*
 * Saves pictures and videos on a worker thread and reports back from a frame hook. commit() queues
 * a job in waiting_, run() takes jobs in order, stores them and moves them to done_, and deliver()
 * completes their answers in the Events phase. mutex_ guards both queues and stopping_, and is
 * held only to move jobs or set the flag, not while encoding, writing or completing answers.
 */
#include "desktop/bindings/gallery/desktop_gallery.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/log.hpp"
#include "desktop/backends/bundle/atomic_file.hpp"

namespace brindle::gallery {

namespace {

constexpr int kJpegQuality = 75;
constexpr const char* kAlbum = "Brindle";

// "Brindle-20250101-120000-123" for now, in local time.
std::string timeStem() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds within the current second: 1234567 ms since the epoch gives 567, and 7 is
    // printed as "-007".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    char ms[8];
    std::snprintf(ms, sizeof ms, "-%03d", static_cast<int>(millis));
    return std::string(kAlbum) + "-" + text + ms;
}

// A name in `folder` that no file has yet (only this thread adds files there).
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& extension) {
    const std::string stem = timeStem();
    std::filesystem::path path = folder / (stem + extension);
    // The first try has no number; when it is taken, "-1", "-2" and so on go before the extension.
    for (int n = 1; std::filesystem::exists(path); ++n)
        path = folder / (stem + "-" + std::to_string(n) + extension);
    return path;
}

Status<> makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The result is judged by whether the folder is there now, since create_directories also
    // returns false for one that already existed.
    if (!std::filesystem::is_directory(folder))
        return Error{"cannot make the gallery folder '" + folder.string() + "'" +
                     (error ? ": " + error.message() : "")};
    return {};
}

}  // namespace

DesktopGallery::DesktopGallery(Engine& engine, ImageCodec& codec, UserFolders folders)
    : codec_(codec), folders_(std::move(folders)) {
    // Started in the body, when the mutex, the condition variable and the queues that run() uses
    // have been constructed.
    worker_ = std::thread([this] { run(); });
    deliver_ = engine.addHook(FramePhase::Events, [this] { deliver(); });
}

DesktopGallery::~DesktopGallery() {
    {
        // Setting the flag under the lock keeps it from falling between the worker's test and its
        // sleep, where the wake-up would be lost and join() would wait forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

Async<bool> DesktopGallery::commit(GalleryItems items) {
    Async<bool> answer;
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(items), answer});
    }
    wake_.notify_one();
    return answer;
}

void DesktopGallery::run() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // Tests the queue, not stopping_: with two jobs still waiting at shutdown, both are
            // stored before the thread ends.
            if (waiting_.empty()) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Runs without the lock, so commit() and deliver() do not wait for encoding or the disk.
        job.saved = store(job.items);
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(job));
    }
}

bool DesktopGallery::store(const GalleryItems& items) {
    const std::string album = items.album.empty() ? kAlbum : items.album;
    // One failure does not stop the rest: if the second of three pictures fails, the first and
    // third are still saved and the answer is false. A request without items answers true.
    bool all = true;
    for (const Image& image : items.images) {
        const std::filesystem::path folder = std::filesystem::path(folders_.pictures) / album;
        Status<> stored = makeFolder(folder);
        if (stored) {
            const std::vector<uint8_t> jpeg = codec_.encodeJpeg(image, kJpegQuality);
            // encodeJpeg reports failure as an empty vector.
            stored = jpeg.empty() ? Status<>(Error{"the picture could not be encoded as JPEG"})
                                  : bundle::writeFileAtomically(freeName(folder, ".jpg"), jpeg);
        }
        if (!stored) logWarning("gallery: the picture was not saved: " + stored.error().message);
        all = all && stored.ok();
    }
    for (const std::string& media : items.mediaFiles) {
        const std::filesystem::path folder = std::filesystem::path(folders_.videos) / album;
        Status<> stored = makeFolder(folder);
        if (stored) {
            std::ifstream in(media, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof())
                stored = Error{"cannot read '" + media + "'"};
            else if (!std::filesystem::is_regular_file(media))
                stored = Error{"no file '" + media + "'"};
            else
                stored = bundle::writeFileAtomically(
                    freeName(folder, std::filesystem::path(media).extension()), bytes);
        }
        if (!stored) logWarning("gallery: '" + media + "' was not saved: " + stored.error().message);
        all = all && stored.ok();
    }
    return all;
}

void DesktopGallery::deliver() {
    std::vector<Job> done;
    {
        std::lock_guard lock(mutex_);
        // The finished jobs are taken out under the lock and answered after it is released.
        // Completing an answer may run code that calls commit(), which locks the same
        // non-recursive mutex.
        done.swap(done_);
    }
    for (Job& job : done) job.answer.complete(job.saved);
}

}  // namespace brindle::gallery
