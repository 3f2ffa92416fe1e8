// A small CPU rasteriser for looking at the generated models without a GPU: orthographic view
// turned by a yaw and a pitch, depth buffer, one texture sampled at the nearest texel, and a
// simple diffuse light. For previews and checks, not for the application.
#pragma once

#include <cstdint>
#include <vector>

#include "content_gen/mesh.hpp"

namespace brindle::content {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows top first
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    Vec3 offset{};  // added to every position (a part's place in the hierarchy)
};

struct ViewSettings {
    int width = 600, height = 800;
    double yawDegrees = 25, pitchDegrees = 10;
    std::uint8_t background[3] = {236, 240, 244};
};

// Fits the items' bounds into the image and draws them with `texture`.
RgbImage rasterise(const std::vector<DrawItem>& items, const RgbImage& texture, const ViewSettings& view);

}  // namespace brindle::content
