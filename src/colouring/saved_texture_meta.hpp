// The records of a kept colouring: the three mapping matrices of a capture and the picture.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/math.hpp"
#include "platform/texture.hpp"

namespace brindle {

struct SavedTextureMeta {
    // The page corners in world space at the capture, one per row: 0 left-top, 1 left-bottom,
    // 2 right-top, 3 right-bottom.
    Mat4 uvPints;
    Mat4 renderingViewMatrix;     // world-to-camera of the main camera at the capture
    Mat4 renderingProjectMatrix;  // its projection, in the graphics device's convention
};

struct ColoringMetaData {
    std::string name;  // the page target's object name, "_Unlock" and all
    SavedTextureMeta savedMeta;
    std::shared_ptr<Texture2D> savedTexture;
};

}  // namespace brindle
