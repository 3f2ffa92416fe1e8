// Sprite: a rectangle of a texture that interface images show.
//
// The rectangle is in pixels of the texture from its bottom-left corner; the pivot is a fraction
// of the rectangle (0.5, 0.5 is its centre).
#pragma once

#include <memory>

#include "platform/asset.hpp"
#include "platform/math.hpp"
#include "platform/texture.hpp"

namespace brindle {

class Sprite final : public Asset {
  public:
    // A sprite over `rect` of `texture`; a rectangle reaching outside it is clipped to it. Without
    // a texture: null (a failed check).
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // The whole texture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rectangle as texture coordinates (0..1).
    Rect uvRect() const;

  private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace brindle
