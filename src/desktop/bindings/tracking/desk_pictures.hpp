// The content pictures a virtual-desk sequence shows, there at once in size and filled in while
// the desk runs: reading them all first (the pages are print-resolution PNGs, some 0.2 s each)
// would keep the camera's first picture waiting for seconds.
//
// start() reads only the files' headers: each selected picture gets its buffer at the size the
// desk keeps it at (content_targets.hpp), and one worker thread then decodes them in index order,
// the order the tours show them, and signals each as it is done. readyOf() gives a desk target's
// signal for VirtualDeskConfig::picturesReady. A picture that cannot be read is left black, with a
// log line. Destroying the pictures stops the worker after the picture it is reading; every signal
// is given by then.
#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "base/result.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"

namespace brindle::tracking {

class DeskPictures {
  public:
    static Result<std::unique_ptr<DeskPictures>> start(const std::filesystem::path& streamingAssets,
                                                       const PictureSelection& selection);
    ~DeskPictures();
    DeskPictures(const DeskPictures&) = delete;
    DeskPictures& operator=(const DeskPictures&) = delete;

    // The pictures, their pixels possibly still on the way.
    const ContentTargets& targets() const { return targets_; }
    // The signal of the picture whose pixels `picture` shares; none for another picture.
    std::shared_future<void> readyOf(const cv::Mat& picture) const;

  private:
    struct Pending {
        ContentPicture source;
        cv::Mat pixels;  // shares the buffer of the picture in targets_
        std::promise<void> done;
        std::shared_future<void> ready;
    };
    DeskPictures() = default;
    void read();

    ContentTargets targets_;
    std::vector<Pending> pending_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace brindle::tracking
