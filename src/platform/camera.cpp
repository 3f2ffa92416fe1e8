/*
 * Computes a camera's viewport and matrices and uses them to convert between world and screen
 * points. Going out, a world point passes through the view matrix, the projection and the divide
 * by w, and lands in pixelRect(). Coming back, viewPointAt() inverts the projection and
 * cameraToWorldMatrix() finishes the trip. Nothing is cached, so a changed field or transform
 * shows in the next call.
 */
#include "platform/camera.hpp"

#include <algorithm>

#include "platform/class_registry.hpp"
#include "platform/graphics_device.hpp"
#include "platform/scene.hpp"
#include "platform/screen.hpp"

namespace brindle {

Camera* Camera::main() {
    for (Camera* c : findObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().compareTag(kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : findObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // The sort is stable, so cameras of equal depth keep the order in which findObjectsOfType()
    // gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

// Scales the 0..1 rect by the size of the target. On a 1920x1080 target, {0.5, 0, 0.5, 1} becomes
// {960, 0, 960, 1080}.
Rect Camera::pixelRect() const {
    float w =
        targetTexture_ ? static_cast<float>(targetTexture_->width()) : static_cast<float>(Screen::width());
    float h =
        targetTexture_ ? static_cast<float>(targetTexture_->height()) : static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport gets aspect 1, which avoids a division by zero here and in the projection.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The object's scale is left out, so scaling the camera's transform does not stretch the view.
    Mat4 cameraPose = Mat4::trs(transform().position(), transform().rotation(), Vec3::one());
    // The flip comes after the inverse: a point 5 units ahead has z = 5 in the camera's frame and
    // -5 in view space.
    return Mat4::scale({1, 1, -1}) * cameraPose.inverse();
}

Mat4 Camera::projectionMatrix() const {
    // An override wins over field of view, size, clip planes and aspect until
    // resetProjectionMatrix().
    if (projectionOverride_) return *projectionOverride_;
    if (orthographic_) {
        // With orthographicSize 5 and aspect 2 the view is 20 wide and 10 high.
        float halfWidth = orthographicSize_ * aspect();
        return Mat4::orthographic(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_,
                                  nearClipPlane_, farClipPlane_);
    }
    return Mat4::perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

// Unprojects the screen point at both clip depths, then slides along that line to the wanted
// depth, which works for perspective, orthographic and override projections alike. With ends at z
// = -1 and z = -11, distance 6 gives s = (-6 + 1) / -10 = 0.5, so z = -6.
Vec3 Camera::viewPointAt(Vec2 ndc, float distance) const {
    Mat4 inverseProjection = projectionMatrix().inverse();
    Vec3 nearPoint = inverseProjection.multiplyPoint({ndc.x, ndc.y, -1});
    Vec3 farPoint = inverseProjection.multiplyPoint({ndc.x, ndc.y, 1});
    float dz = farPoint.z - nearPoint.z;
    float s = dz != 0 ? (-distance - nearPoint.z) / dz : 0.0f;
    return nearPoint + (farPoint - nearPoint) * s;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 view = worldToCameraMatrix().multiplyPoint3x4(world);
    Vec4 clip = projectionMatrix() * Vec4{view.x, view.y, view.z, 1};
    // Under perspective, w is 0 for a point in the camera's own plane; the tiny divisor avoids
    // dividing by zero. Points behind the camera still get an x and y, so callers must check that
    // the returned z is positive.
    float w = clip.w != 0 ? clip.w : 1e-12f;
    Rect r = pixelRect();
    return {r.x + (clip.x / w * 0.5f + 0.5f) * r.width, r.y + (clip.y / w * 0.5f + 0.5f) * r.height, -view.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screenPixelsWithDepth) const {
    Rect r = pixelRect();
    // Maps pixels to -1..1 across the viewport: x = 480 in a 1920 wide viewport starting at 0
    // gives -0.5. An empty side maps to the centre.
    Vec2 ndc{r.width > 0 ? (screenPixelsWithDepth.x - r.x) / r.width * 2 - 1 : 0,
             r.height > 0 ? (screenPixelsWithDepth.y - r.y) / r.height * 2 - 1 : 0};
    return cameraToWorldMatrix().multiplyPoint3x4(viewPointAt(ndc, screenPixelsWithDepth.z));
}

Ray Camera::screenPointToRay(Vec2 screenPixels) const {
    // The ray starts on the near clip plane, not at the camera's position, so distances along it
    // are measured from there.
    Vec3 nearPoint = screenToWorldPoint({screenPixels.x, screenPixels.y, nearClipPlane_});
    Vec3 farPoint = screenToWorldPoint({screenPixels.x, screenPixels.y, farClipPlane_});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

void Camera::render() {
    GraphicsDevice::current().renderCamera(*this);
}

void Camera::describe(ClassBuilder<Camera>& c) {
    // The projection override has no entry here, so a scene file cannot set it.
    c.property<bool>("enabled", &Camera::enabled, &Camera::setEnabled)
        .field("targetTexture", &Camera::targetTexture_)
        .field("cullingMask", &Camera::cullingMask_)
        .field("clearFlags", &Camera::clearFlags_)
        .field("backgroundColor", &Camera::backgroundColor_)
        .field("fieldOfView", &Camera::fieldOfView_)
        .field("nearClipPlane", &Camera::nearClipPlane_)
        .field("farClipPlane", &Camera::farClipPlane_)
        .field("orthographic", &Camera::orthographic_)
        .field("orthographicSize", &Camera::orthographicSize_)
        .field("depth", &Camera::depth_)
        .field("rect", &Camera::rect_);
}

}  // namespace brindle
