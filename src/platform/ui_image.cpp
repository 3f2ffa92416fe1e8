/*
 * Describes Image and RawImage to the class builder by member pointer, so each field name maps
 * straight to stored data.
 */
#include "platform/ui_image.hpp"

#include "platform/class_registry.hpp"

namespace brindle::ui {

void Image::describe(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite_).field("preserveAspect", &Image::preserveAspect_);
}

void RawImage::describe(ClassBuilder<RawImage>& c) {
    c.field("texture", &RawImage::texture_).field("uvRect", &RawImage::uvRect_);
}

}  // namespace brindle::ui
