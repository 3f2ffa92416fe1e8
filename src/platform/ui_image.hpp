// Image and RawImage: interface graphics that show a picture tinted by their colour.
//
// An Image shows a sprite (a rectangle of a texture; none draws a plain rectangle of its colour),
// optionally keeping the sprite's aspect inside its rectangle. A RawImage shows any texture,
// render textures included, through a rectangle of texture coordinates.
#pragma once

#include <memory>

#include "platform/class_builder_fwd.hpp"
#include "platform/sprite.hpp"
#include "platform/texture.hpp"
#include "platform/ui_graphic.hpp"

namespace brindle::ui {

class Image final : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool p) { preserveAspect_ = p; }

    static void describe(ClassBuilder<Image>& c);

  private:
    std::shared_ptr<Sprite> sprite_;
    bool preserveAspect_ = false;
};

class RawImage final : public Graphic {
  public:
    std::shared_ptr<Texture> texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r) { uvRect_ = r; }

    static void describe(ClassBuilder<RawImage>& c);

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace brindle::ui
