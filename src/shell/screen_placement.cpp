/*
 * Turns fractions of the screen into pixel points and lets a camera convert them to world
 * positions. Position and PosTest share marginPoint and differ in the x factor and in timing:
 * Position computes once, while PosTest follows later changes of the screen or camera.
 */
#include "shell/screen_placement.hpp"

#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"
#include "platform/screen.hpp"
#include "platform/transform.hpp"

namespace brindle {

namespace {
float screenWidth() {
    return static_cast<float>(Screen::width());
}
float screenHeight() {
    return static_cast<float>(Screen::height());
}
// On a 2000 by 1000 screen, margin.x 0.5 and marginHeight.x 0.1 give 1000 + 100 = 1100, or 550
// with factor 0.5. Both y terms use the height; marginHeight.z is ignored.
Vec3 marginPoint(Vec3 margin, Vec3 marginHeight, float xFactor) {
    const float w = screenWidth(), h = screenHeight();
    return {(margin.x * w + marginHeight.x * h) * xFactor, margin.y * h + marginHeight.y * h, margin.z};
}
}  // namespace

void pos3D::start() {
    if (!mycam) return;
    const float w = screenWidth(), h = screenHeight();
    // A 2000 by 1000 screen gives the point (845.5, 600).
    transform().setLocalPosition(
        mycam->screenToWorldPoint({(w - kSideColumnOfHeight * h) * 0.5f, kHeightOfHeight * h, kDepth}));
}

void pos3D::describe(ClassBuilder<pos3D>& c) {
    c.field("mycam", &pos3D::mycam);
}

void Position::start() {
    if (mycam) transform().setPosition(mycam->screenToWorldPoint(marginPoint(margin, marginHeight, 0.5f)));
}

void Position::describe(ClassBuilder<Position>& c) {
    c.field("margin", &Position::margin)
        .field("marginHeight", &Position::marginHeight)
        .field("mycam", &Position::mycam);
}

void PosTest::update() {
    if (cam) transform().setPosition(cam->screenToWorldPoint(marginPoint(margin, marginHeight, 1.0f)));
}

void PosTest::describe(ClassBuilder<PosTest>& c) {
    c.field("margin", &PosTest::margin)
        .field("marginHeight", &PosTest::marginHeight)
        .field("cam", &PosTest::cam);
}

void SetAutoOrthographicSize::update() {
    if (auto* camera = gameObject().getComponent<Camera>())
        camera->setOrthographicSize(kSizePerScale * transform().lossyScale().y);
}

void SetAutoOrthographicSize::describe(ClassBuilder<SetAutoOrthographicSize>&) {}

}  // namespace brindle
