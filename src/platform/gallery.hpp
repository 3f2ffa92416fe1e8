// The device's photo gallery: pictures and videos the user keeps outside the application.
//
// A save request collects items and is committed once; the commit answers on the main thread,
// true when every item was stored. Pictures are handed over as textures and stored as JPEG of
// quality 75 (the backend encodes them off the main thread); media files by their path.
//
//   GallerySaveRequest request;            // no album: the backend's own folder
//   request.addImage(*texture);            // the pixels are copied here
//   Async<bool> saved = request.commit();  // co_await it in a routine
//
// What is installed: the gallery slot of the current engine's Services; a fresh engine has a
// RecordingGallery, which keeps the committed items in memory and answers true at once. The
// desktop application stores into the user's Pictures and Videos folders.
#pragma once

#include <string>
#include <vector>

#include "platform/image_codec.hpp"
#include "platform/routine.hpp"

namespace brindle {

class Texture2D;

struct GalleryItems {
    std::string album;          // empty: the backend chooses
    std::vector<Image> images;  // rows from the top
    std::vector<std::string> mediaFiles;
};

class Gallery {
  public:
    virtual ~Gallery() = default;
    virtual Async<bool> commit(GalleryItems items) = 0;

    // The current engine's gallery (Services::gallery()).
    static Gallery& current();
};

class GallerySaveRequest {
  public:
    explicit GallerySaveRequest(std::string album = {}) { items_.album = std::move(album); }
    void addImage(const Texture2D& texture);
    void addMedia(std::string path) { items_.mediaFiles.push_back(std::move(path)); }
    // Hands the items to the current gallery; a request is committed once.
    Async<bool> commit();

  private:
    GalleryItems items_;
    bool committed_ = false;
};

class RecordingGallery final : public Gallery {
  public:
    Async<bool> commit(GalleryItems items) override {
        committed.push_back(std::move(items));
        return Async<bool>::ready(true);
    }
    std::vector<GalleryItems> committed;
};

}  // namespace brindle
