// The engine's photo gallery on the desktop: pictures into "<Pictures>/Brindle", videos into
// "<Videos>/Brindle" (the user's XDG folders, user_folders.hpp; an album name, when a request has
// one, replaces "Brindle").
//
// Each commit is stored on the gallery's worker thread, one after another: pictures are encoded
// as JPEG of quality 75 there, media files copied; every file is written beside its final name
// and renamed into place, so the gallery never shows half a file. Names are
// "Brindle-<date>-<time>-<milliseconds>.jpg" (or the media file's extension), numbered when one
// is taken. The answer arrives on the main thread in the Events phase of a later frame: true
// when every item was stored; a folder that cannot be made or written, a missing media file or a
// full disk answer false, with the reason in the log.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/bindings/gallery/user_folders.hpp"
#include "platform/engine.hpp"
#include "platform/gallery.hpp"
#include "platform/image_codec.hpp"

namespace brindle::gallery {

class DesktopGallery final : public Gallery {
  public:
    // The codec is used on the worker thread and must outlive the gallery.
    DesktopGallery(Engine& engine, ImageCodec& codec, UserFolders folders);
    ~DesktopGallery() override;  // stores what was committed before it goes
    DesktopGallery(const DesktopGallery&) = delete;
    DesktopGallery& operator=(const DesktopGallery&) = delete;

    Async<bool> commit(GalleryItems items) override;

  private:
    struct Job {
        GalleryItems items;
        Async<bool> answer;
        bool saved = false;
    };
    void run();
    bool store(const GalleryItems& items);
    void deliver();

    ImageCodec& codec_;
    UserFolders folders_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    std::vector<Job> done_;
    bool stopping_ = false;
    std::thread worker_;
    HookSubscription deliver_;
};

}  // namespace brindle::gallery
