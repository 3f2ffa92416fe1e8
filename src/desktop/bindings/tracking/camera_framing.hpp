// Camera framing: which part of the camera picture the AR camera's viewport shows, and the
// projection that makes 3D content land on the same pixels.
//
// The picture is first turned by the capture's CameraOrientation (camera_region_capture.hpp), then
// cropped about its centre to the viewport's aspect, so it fills the viewport without stretching.
// The camera texture is exactly that crop, one texel per camera pixel, rows from the bottom; the
// projection maps a point of the AR camera's view space to the clip-space point whose viewport
// position shows that point's camera pixel. So the texture drawn over the whole viewport and the
// scene drawn through the projection agree pixel for pixel.
//
// Image points follow OpenCV: pixel centres at whole numbers, rows from the top. Viewport points
// are 0..1 from the viewport's bottom-left corner. A turn with an odd number of flips shows a
// mirror picture; the projection mirrors with it (its x-y part then has a negative determinant).
#pragma once

#include <array>

#include "platform/camera_region_capture.hpp"
#include "platform/math.hpp"

namespace brindle::tracking {

// A pinhole camera in OpenCV's conventions: focal lengths and principal point in pixels.
struct PinholeCamera {
    double fx = 0.0;
    double fy = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    int width = 0;
    int height = 0;

    bool valid() const { return fx > 0.0 && fy > 0.0 && width > 0 && height > 0; }
    friend bool operator==(const PinholeCamera&, const PinholeCamera&) = default;
};

struct PixelPosition {
    int column = 0;
    int row = 0;  // from the top
};

class CameraFraming {
  public:
    CameraFraming() = default;
    // `viewportAspect` is the AR camera's width / height.
    CameraFraming(PinholeCamera camera, CameraOrientation orientation, float viewportAspect);

    bool valid() const { return camera_.valid() && textureWidth_ > 0 && textureHeight_ > 0; }
    const PinholeCamera& camera() const { return camera_; }
    CameraOrientation orientation() const { return orientation_; }
    int textureWidth() const { return textureWidth_; }
    int textureHeight() const { return textureHeight_; }

    // The camera pixel that texel (x, y from the bottom) of the camera texture shows.
    PixelPosition cameraPixelOf(int x, int y) const;
    // Where an image point (OpenCV pixels) appears in the viewport.
    Vec2 viewportPointOf(double u, double v) const;
    // View space (OpenGL: x right, y up, looking down -z) to clip space.
    Mat4 projectionMatrix(float nearZ, float farZ) const;

    friend bool operator==(const CameraFraming&, const CameraFraming&) = default;

  private:
    using Affine = std::array<double, 6>;  // rows (a b c), (d e f): x' = a x + b y + c

    PinholeCamera camera_;
    CameraOrientation orientation_;
    int displayWidth_ = 0;  // the turned picture
    int displayHeight_ = 0;
    int cropX_ = 0;  // texels cut on the left and at the bottom of the turned picture
    int cropY_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    Affine imageToViewport_{};
};

}  // namespace brindle::tracking
