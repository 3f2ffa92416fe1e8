#include "desktop/bindings/tracking/camera_framing.hpp"

#include <cmath>
#include <utility>

namespace brindle::tracking {
namespace {

// Texels to cut from each end of `length` so that at least `wanted` stays, centred on whole texels
// (cutting the same from both ends keeps the crop's centre on the picture's centre).
int evenCut(int length, double wanted) {
    const double excess = length - wanted;
    return excess > 0.0 ? static_cast<int>(std::floor(excess / 2.0 + 1e-9)) : 0;
}

}  // namespace

CameraFraming::CameraFraming(PinholeCamera camera, CameraOrientation orientation, float viewportAspect)
    : camera_(camera), orientation_(orientation) {
    if (!camera_.valid() || !(viewportAspect > 0.0f)) return;
    displayWidth_ = orientation.rotate90 ? camera.height : camera.width;
    displayHeight_ = orientation.rotate90 ? camera.width : camera.height;
    const double displayAspect = static_cast<double>(displayWidth_) / displayHeight_;
    if (displayAspect > viewportAspect)
        cropX_ = evenCut(displayWidth_, displayHeight_ * static_cast<double>(viewportAspect));
    else
        cropY_ = evenCut(displayHeight_, displayWidth_ / static_cast<double>(viewportAspect));
    textureWidth_ = displayWidth_ - 2 * cropX_;
    textureHeight_ = displayHeight_ - 2 * cropY_;

    // Image point (u, v) -> edge coordinates (A, B) = (u + 1/2, v + 1/2) -> undo the flips -> undo
    // the swap -> turned-picture coordinates (X, Y) from the bottom-left -> viewport (s, t).
    const double w = camera.width;
    const double h = camera.height;
    Affine a{1, 0, 0.5, 0, 1, 0.5};  // A, B
    if (orientation.flipX) a = {-a[0], -a[1], w - a[2], a[3], a[4], a[5]};
    if (orientation.flipY) a = {a[0], a[1], a[2], -a[3], -a[4], h - a[5]};
    if (orientation.rotate90) a = {a[3], a[4], a[5], a[0], a[1], a[2]};
    const double sx = 1.0 / textureWidth_;
    const double sy = 1.0 / textureHeight_;
    imageToViewport_ = {a[0] * sx, a[1] * sx, (a[2] - cropX_) * sx,
                        a[3] * sy, a[4] * sy, (a[5] - cropY_) * sy};
}

PixelPosition CameraFraming::cameraPixelOf(int x, int y) const {
    // Turned-picture texel -> swap -> flips, on texel indices (the inverse of imageToViewport_).
    int a = x + cropX_;
    int b = y + cropY_;
    if (orientation_.rotate90) std::swap(a, b);
    if (orientation_.flipX) a = camera_.width - 1 - a;
    if (orientation_.flipY) b = camera_.height - 1 - b;
    return {a, b};
}

Vec2 CameraFraming::viewportPointOf(double u, double v) const {
    const Affine& m = imageToViewport_;
    return {static_cast<float>(m[0] * u + m[1] * v + m[2]), static_cast<float>(m[3] * u + m[4] * v + m[5])};
}

Mat4 CameraFraming::projectionMatrix(float nearZ, float farZ) const {
    // A view-space point (x, y, z) is the camera-frame point (X, Y, Z) = (x, -y, -z); its image point
    // times Z is (fx X + cx Z, fy Y + cy Z, Z), and clip = (2 * viewport - 1) * w with w = Z = -z.
    const Affine& m = imageToViewport_;
    const auto row = [&](double a, double b, double c) -> std::array<double, 3> {
        // (2 (a u + b v + c) - 1) Z expressed in (x, y, z).
        const double kx = 2.0 * a * camera_.fx;
        const double ky = 2.0 * b * camera_.fy;
        const double kz = 2.0 * (a * camera_.cx + b * camera_.cy + c) - 1.0;
        return {kx, -ky, -kz};
    };
    const auto rx = row(m[0], m[1], m[2]);
    const auto ry = row(m[3], m[4], m[5]);
    Mat4 p;
    for (int c = 0; c < 3; ++c) {
        p.at(0, c) = static_cast<float>(rx[static_cast<size_t>(c)]);
        p.at(1, c) = static_cast<float>(ry[static_cast<size_t>(c)]);
    }
    p.at(2, 2) = -(farZ + nearZ) / (farZ - nearZ);
    p.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    p.at(3, 2) = -1.0f;
    return p;
}

}  // namespace brindle::tracking
