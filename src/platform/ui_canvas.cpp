/*
 * Derives the canvas scale and size from the current screen on every call, so a resized screen
 * needs no notification.
 */
#include "platform/ui_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"
#include "platform/screen.hpp"

namespace brindle::ui {

float Canvas::scaleFactor() const {
    // The tiny floor keeps the factor above zero, because size() divides by it.
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return std::max(constantScaleFactor_, 1e-6f);
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    // Blending logarithms makes doubling and halving cancel out: width ratio 2 and height ratio
    // 0.5 at match 0.5 give log 0, so a factor of 1.
    return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), 1e-6f);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so this canvas does not count itself.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.property<bool>("enabled", &Canvas::enabled, &Canvas::setEnabled)
        .field("scaleMode", &Canvas::scaleMode_)
        .field("referenceResolution", &Canvas::referenceResolution_)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .field("scaleFactor", &Canvas::constantScaleFactor_)
        .field("sortingOrder", &Canvas::sortingOrder_);
}

}  // namespace brindle::ui
