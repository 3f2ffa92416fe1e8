/*
 * Resolves anchored rectangles to sizes and screen pixels by walking up the parents on demand.
 * Nothing is cached here, so a changed anchor or pivot shows in the next call. rect() takes its
 * size from the parent's rectangle, while localToScreen() hands its point on to the parent; both
 * climbs end at an object with its own root canvas, at a parent's root canvas or at the screen.
 */
#include "platform/ui_rect_transform.hpp"

#include <algorithm>

#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"
#include "platform/screen.hpp"
#include "platform/ui_canvas.hpp"

namespace brindle::ui {

namespace {
Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vec2 multiply(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

const Canvas* RectTransform::ownRootCanvas() const {
    const Canvas* c = gameObject().getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

// The rectangle a RectTransform is placed in: its parent's, a root canvas's on a parent object
// without a RectTransform, or the screen's.
struct RectTransform::ParentFrame {
    Rect rect;
    const RectTransform* parent = nullptr;
    const Canvas* canvas = nullptr;

    Vec2 toScreen(Vec2 p) const {
        if (parent) return parent->localToScreen(p);
        // This frame's origin is the canvas centre, so half the size is added before scaling: on
        // an 800 by 600 canvas at scale 2, (0, 0) becomes (800, 600).
        if (canvas) return (p + Vec2{rect.width, rect.height} * 0.5f) * canvas->scaleFactor();
        return p;
    }
};

RectTransform::ParentFrame RectTransform::parentFrame() const {
    ParentFrame f;
    Transform* p = transform().parent();
    f.parent = p ? p->gameObject().getComponent<RectTransform>() : nullptr;
    if (f.parent) {
        f.rect = f.parent->rect();
        return f;
    }
    const Canvas* c = p ? p->gameObject().getComponent<Canvas>() : nullptr;
    if (c && c->isRootCanvas()) {
        f.canvas = c;
        Vec2 size = c->size();
        f.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        return f;
    }
    f.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return f;
}

Rect RectTransform::rect() const {
    Vec2 size;
    if (const Canvas* c = ownRootCanvas()) {
        size = c->size();
    } else {
        Rect pr = parentFrame().rect;
        // Anchors (0, 0) and (1, 0.5) in a 400 by 200 parent span 400 by 100; a sizeDelta of (-20,
        // 10) makes that 380 by 110.
        size = multiply({pr.width, pr.height}, anchorMax_ - anchorMin_) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
    if (const Canvas* c = ownRootCanvas()) return (local + multiply(pivot_, c->size())) * c->scaleFactor();
    const Vec3 s = transform().localScale();
    const ParentFrame frame = parentFrame();
    const Rect& pr = frame.rect;
    // The anchors' reference point: where the pivot sits with anchoredPosition 0.
    Vec2 reference = Vec2{pr.x, pr.y} + multiply({pr.width, pr.height}, lerp(anchorMin_, anchorMax_, pivot_));
    // The scale multiplies only the offset from the pivot, so the pivot itself stays put at any
    // scale. The parent's own scale is applied in turn by toScreen().
    return frame.toScreen(reference + anchoredPosition_ + Vec2{local.x * s.x, local.y * s.y});
}

Rect RectTransform::screenRect() const {
    Rect r = rect();
    Vec2 a = localToScreen({r.x, r.y});
    Vec2 b = localToScreen({r.x + r.width, r.y + r.height});
    // A negative scale swaps the corners; min and max keep the width and height from going
    // negative.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_)
        .field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace brindle::ui
