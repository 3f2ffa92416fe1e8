#include "desktop/bindings/tracking/desk_pictures.hpp"

#include <fstream>
#include <iterator>

#include "base/log.hpp"
#include "vision/image_file.hpp"

namespace brindle::tracking {
namespace {

// Enough of a file for its header: a PNG's comes first, a JPEG's after its metadata.
constexpr std::size_t kHeaderBytes = 256 * 1024;

Result<cv::Size> probeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot read the picture " + path.string()};
    std::vector<std::uint8_t> head(kHeaderBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    auto size = vision::probeImageSize(head);
    if (!size) return Error{path.string() + ": " + size.error().message};
    return size;
}

}  // namespace

Result<std::unique_ptr<DeskPictures>> DeskPictures::start(const std::filesystem::path& streamingAssets,
                                                          const PictureSelection& selection) {
    auto index = readContentIndex(streamingAssets);
    if (!index) return index.error();
    std::unique_ptr<DeskPictures> pictures(new DeskPictures());
    std::vector<ContentPicture> selected = selectPictures(std::move(index).value(), selection);
    pictures->pending_.reserve(selected.size());
    for (ContentPicture& source : selected) {
        auto printed = probeFile(source.path);
        if (!printed) return printed.error();
        // Allocated, not written: the pages of a buffer cost memory once the worker fills them.
        vision::PrintedTarget target{source.name, cv::Mat(keptPictureSize(printed.value()), CV_8UC3),
                                     source.widthMetres};
        Pending& pending = pictures->pending_.emplace_back();
        pending.pixels = target.rgb;
        pending.ready = pending.done.get_future().share();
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
        pending.source = std::move(source);
    }
    pictures->worker_ = std::thread([p = pictures.get()] { p->read(); });
    return pictures;
}

DeskPictures::~DeskPictures() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

std::shared_future<void> DeskPictures::readyOf(const cv::Mat& picture) const {
    for (const Pending& pending : pending_)
        if (pending.pixels.data == picture.data) return pending.ready;
    return {};
}

void DeskPictures::read() {
    for (Pending& pending : pending_) {
        if (!stop_) {
            auto loaded = loadContentPicture(pending.source);
            if (loaded && loaded.value().rgb.size() == pending.pixels.size()) {
                loaded.value().rgb.copyTo(pending.pixels);
            } else {
                logWarning("virtual desk: the picture of '" + pending.source.name + "' is left black: " +
                           (loaded ? "its size changed while it was read" : loaded.error().message));
                pending.pixels.setTo(cv::Scalar::all(0));
            }
        }
        pending.done.set_value();
    }
}

}  // namespace brindle::tracking
