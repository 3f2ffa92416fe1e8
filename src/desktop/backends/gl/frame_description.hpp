// What to draw in one frame, as plain data the engine binding fills from its scene: camera
// passes in order, the items they may draw, interface quads on top, and the pictures to read
// back before the frame is shown. Zero values mean "default" wherever that makes sense. Frames
// compare equal when they would draw the same, given the same device contents: a player need not
// draw a frame again that is already on screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/backends/gl/gpu_handles.hpp"
#include "desktop/backends/gl/image.hpp"
#include "platform/math.hpp"

namespace brindle::gl {

template <class T>
struct NamedValue {
    std::string name{};
    T value{};
    friend bool operator==(const NamedValue&, const NamedValue&) = default;
};

// Values for the properties a shader declares ("_MainTex", "_Color", "_UvPints", ...). Names the
// shader does not declare are ignored; declared names left out take the shader's defaults.
struct MaterialProperties {
    std::vector<NamedValue<TextureHandle>> textures{};
    std::vector<NamedValue<Mat4>> matrices{};
    std::vector<NamedValue<Color>> colors{};
    std::vector<NamedValue<float>> floats{};
    friend bool operator==(const MaterialProperties&, const MaterialProperties&) = default;
};

struct DrawItem {
    MeshHandle mesh{};
    std::string shader{};
    MaterialProperties properties{};
    Mat4 model = Mat4::identity();
    int layer = 0;          // 0..31, tested against each camera's culling mask
    bool twoSided = false;  // no back-face culling, whatever the shader says
    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

// Maps the background's screen uv (0..1, origin bottom-left) to the camera texture's uv.
struct UvTransform {
    Mat4 matrix = Mat4::identity();
    // The picture as shown: mirrored along u and/or v, then turned counter-clockwise by
    // quarter turns about its centre.
    static UvTransform make(bool flipU, bool flipV, int quarterTurns);
    friend bool operator==(const UvTransform&, const UvTransform&) = default;
};

struct CameraBackground {
    TextureHandle texture{};
    UvTransform uv{};
    friend bool operator==(const CameraBackground&, const CameraBackground&) = default;
};

struct CameraPass {
    Mat4 view = Mat4::identity();        // world to camera, OpenGL convention (looks down -z)
    Mat4 projection = Mat4::identity();  // OpenGL clip space, z in -1..1
    PixelRect viewport{};                // from the bottom-left of the target; empty = all of it
    RenderTargetHandle target{};         // null = the screen
    bool clearColor = true;
    bool clearDepth = true;
    Color background{0, 0, 0, 1};
    uint32_t cullingMask = 0xffffffffu;  // bit n set: items on layer n are drawn
    CameraBackground cameraImage{};      // drawn first when its texture is set
    friend bool operator==(const CameraPass&, const CameraPass&) = default;
};

struct DirectionalLight {
    Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels, world space
    Color color{0.8f, 0.8f, 0.8f, 1};
    Color ambient{0.35f, 0.35f, 0.35f, 1};
    friend bool operator==(const DirectionalLight&, const DirectionalLight&) = default;
};

// A second, softer light from the other side that keeps the key light's shadow side from going
// flat; black (off) unless the frame asks for it.
struct FillLight {
    Vec3 direction{-0.6f, -0.3f, 0.4f};  // the way the light travels, world space
    Color color{0, 0, 0, 1};
    friend bool operator==(const FillLight&, const FillLight&) = default;
};

struct UiQuad {
    Rect rect{};              // pixels, from the top-left of the screen
    TextureHandle texture{};  // null = plain colour
    Color color = Color::white();
    Rect uv{0, 0, 1, 1};      // part of the texture, origin at its v = 0 row
    bool glyphAtlas = false;  // texture is a one-channel alpha atlas (text)
    friend bool operator==(const UiQuad&, const UiQuad&) = default;
};

struct ScreenReadback {
    PixelRect rect{};  // from the top-left of the screen; empty = the whole screen
    friend bool operator==(const ScreenReadback&, const ScreenReadback&) = default;
};

class AsyncScreenReader;

enum class FrontFace { CounterClockwise, Clockwise };

struct FrameDescription {
    int screenWidth = 0;  // drawable size in pixels
    int screenHeight = 0;
    FrontFace frontFace = FrontFace::CounterClockwise;  // winding of front faces on screen
    DirectionalLight light{};
    FillLight fill{};
    std::vector<CameraPass> cameras{};
    std::vector<DrawItem> items{};
    std::vector<UiQuad> ui{};
    std::vector<ScreenReadback> readbacks{};
    // When set, the screen as the camera passes left it (before the interface) is queued into it.
    AsyncScreenReader* cameraReader = nullptr;
    friend bool operator==(const FrameDescription&, const FrameDescription&) = default;
};

}  // namespace brindle::gl
