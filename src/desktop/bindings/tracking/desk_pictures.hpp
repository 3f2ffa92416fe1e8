// The content pictures a virtual-desk sequence shows, there at once in size and filled in while
// the desk runs: reading them all first (the pages are print-resolution PNGs, some 0.2 s each)
// would keep the camera's first picture waiting for seconds.
//
// start() reads only the files' headers: each selected picture gets its buffer at the size the
// desk keeps it at (content_targets.hpp), and one worker thread then decodes them as the desk comes
// to them: the first two at once, and each time the desk first waits for a picture, that one and
// the two after it in index order (the order the tours show them), so a picture is there before
// it slides into view and a run that ends early decodes, and holds, only what it showed.
// readyOf() gives a desk target's wait for VirtualDeskConfig::picturesReady. A picture that cannot
// be read is left black, with a log line. Destroying the pictures stops the worker after the
// picture it is reading; a wait returns at once from then on.
#pragma once

#include <filesystem>
#include <functional>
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
    // The wait of the picture whose pixels `picture` shares; none for another picture.
    std::function<void()> readyOf(const cv::Mat& picture) const;

  private:
    struct Queue;  // the pictures, and what the worker and the waits share
    DeskPictures() = default;

    ContentTargets targets_;
    std::shared_ptr<Queue> queue_;
    std::thread worker_;
};

}  // namespace brindle::tracking
