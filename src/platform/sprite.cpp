/*
 * Makes sprites by clipping a pixel rectangle to its texture, and turns that rectangle into
 * texture coordinates on request.
 */
#include "platform/sprite.hpp"

#include <algorithm>

#include "platform/check.hpp"

namespace brindle {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!BRINDLE_CHECK(texture, "a sprite needs a texture")) return nullptr;
    auto s = makeAsset<Sprite>();
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    // The near edges are clamped first and bound the far ones, so the size is never negative. On a
    // texture 100 wide, x -10 with width 30 becomes 0 to 20, and x 150 collapses to width 0 at
    // 100.
    float x0 = std::clamp(rect.x, 0.0f, w);
    float y0 = std::clamp(rect.y, 0.0f, h);
    float x1 = std::clamp(rect.x + rect.width, x0, w);
    float y1 = std::clamp(rect.y + rect.height, y0, h);
    s->rect_ = {x0, y0, x1 - x0, y1 - y0};
    // Read the name before the next line moves the texture away.
    s->setName(texture->name());
    s->texture_ = std::move(texture);
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture) {
    if (!BRINDLE_CHECK(texture, "a sprite needs a texture")) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return create(std::move(texture), whole);
}

Rect Sprite::uvRect() const {
    // An empty texture divides by 1 instead of 0, which keeps the coordinates finite.
    const float w = texture_->width() > 0 ? static_cast<float>(texture_->width()) : 1.0f;
    const float h = texture_->height() > 0 ? static_cast<float>(texture_->height()) : 1.0f;
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace brindle
