// Camera: where a picture of the scene is taken from, and into which target it goes.
//
// Frames: the world is left-handed and a camera looks along its transform's +z. Its view space
// (worldToCameraMatrix) is the OpenGL one, right-handed and looking down -z, so the view matrix
// is the inverse of the camera's position and rotation followed by a flip of z. The projection is
// computed from fieldOfView (vertical, degrees) or orthographicSize (half the height) and the
// target's aspect, unless code sets it outright (the AR camera takes it from the camera's
// intrinsics); it maps view space to OpenGL clip space. Screen points are pixels of the target
// from its bottom-left corner, with z the distance in front of the camera.
//
// Not here: drawing. The renderer reads the cameras (allCameras(), in depth order) each frame;
// render() asks the graphics device to draw one at once.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/enum_names.hpp"
#include "platform/math.hpp"
#include "platform/ray.hpp"
#include "platform/texture.hpp"

namespace brindle {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, const char*> values[] = {
        {CameraClearFlags::Skybox, "Skybox"},
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"},
        {CameraClearFlags::Nothing, "Nothing"}};
};

inline constexpr const char* kMainCameraTag = "MainCamera";

class Camera final : public Component {
  public:
    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // The enabled cameras of active objects, by depth (lowest drawn first).
    static std::vector<Camera*> allCameras();

    // Null draws to the screen.
    std::shared_ptr<RenderTexture> targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    bool drawsLayer(int layer) const { return (cullingMask_ & (1 << layer)) != 0; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void setNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void setFarClipPlane(float d) { farClipPlane_ = d; }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool o) { orthographic_ = o; }
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s; }
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }
    // The part of the target drawn into, in 0..1 from the bottom-left.
    Rect rect() const { return rect_; }
    void setRect(Rect r) { rect_ = r; }

    // The viewport in pixels of the target, and its aspect (width / height).
    Rect pixelRect() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Mat4 projectionMatrix() const;
    void setProjectionMatrix(const Mat4& m) { projectionOverride_ = m; }
    void resetProjectionMatrix() { projectionOverride_.reset(); }

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screenPixelsWithDepth) const;
    Ray screenPointToRay(Vec2 screenPixels) const;

    // Draws into the target now (through the graphics device).
    void render();

    static void describe(ClassBuilder<Camera>& c);

  private:
    // The view-space point on the line through screen point `ndc` at view depth -distance.
    Vec3 viewPointAt(Vec2 ndc, float distance) const;

    std::shared_ptr<RenderTexture> targetTexture_;
    int cullingMask_ = ~0;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float depth_ = 0.0f;
    Rect rect_{0, 0, 1, 1};
    std::optional<Mat4> projectionOverride_;
};

}  // namespace brindle
