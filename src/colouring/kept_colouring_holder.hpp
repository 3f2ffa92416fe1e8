// What a page target offers the page-capture component: a place to keep the colouring of its
// last capture, which it puts back on its model when it is found again. The target's tracker
// (which lives above this subsystem) implements it; the capture component finds it on the
// object of the image target it captured.
#pragma once

#include <memory>
#include <optional>

#include "colouring/saved_texture_meta.hpp"

namespace brindle {

class KeptColouringHolder {
  public:
    virtual ~KeptColouringHolder() = default;
    virtual void setColoringTextureMeta(std::optional<SavedTextureMeta> meta) = 0;
    virtual void setColoringTexture2D(std::shared_ptr<Texture2D> texture) = 0;
};

}  // namespace brindle
