#include "capture/screenshot.hpp"

#include <string>

#include "platform/asset.hpp"
#include "platform/gallery.hpp"
#include "platform/screen.hpp"
#include "platform/texture.hpp"

namespace brindle {

Result<Async<bool>> sendScreenToGallery() {
    const int width = Screen::width(), height = Screen::height();
    if (width <= 0 || height <= 0)
        return Error{"the screen is " + std::to_string(width) + "x" + std::to_string(height) +
                     "; no screenshot"};
    // The request keeps a copy of the pixels until the gallery has stored them; the texture goes
    // as soon as they are copied.
    std::shared_ptr<Texture2D> tex = makeAsset<Texture2D>(width, height, TextureFormat::RGB24);
    tex->readPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    tex->apply();
    GallerySaveRequest request;
    request.addImage(*tex);
    return request.commit();
}

}  // namespace brindle
