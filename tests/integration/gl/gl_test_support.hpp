// One headless window, GL context, device and renderer shared by the tests of this executable,
// plus the small scene-building helpers they use: a page-sized quad, look-at cameras, textures
// made from a colour function, and pixel comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/backends/gl/gl_context.hpp"
#include "desktop/backends/gl/gl_window.hpp"
#include "desktop/backends/gl/gpu_device.hpp"
#include "desktop/backends/gl/renderer.hpp"

namespace brindle::gl::testing {

inline constexpr int kScreenWidth = 160;
inline constexpr int kScreenHeight = 120;

struct GlHarness {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GpuDevice> device;
    std::unique_ptr<Renderer> renderer;
};

// Null (with a logged reason) when this machine cannot give a headless GL 3.3 context.
GlHarness* glHarness();

// Fixture: fails the test when there is no context; destroys what the test created.
class GlTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    GpuDevice& device() { return *harness_->device; }
    Renderer& renderer() { return *harness_->renderer; }

    MeshHandle mesh(const MeshData& data);
    TextureHandle texture(int width, int height, const std::function<Color32(int x, int y)>& pixel,
                          TextureFilter filter = TextureFilter::Linear);
    RenderTargetHandle renderTarget(int width, int height, bool depth = true);

    FrameDescription screenFrame() const;

  private:
    GlHarness* harness_ = nullptr;
    std::vector<MeshHandle> meshes_;
    std::vector<TextureHandle> textures_;
    std::vector<RenderTargetHandle> targets_;
};

// A quad in the z = 0 plane spanning x in [-w/2, w/2], y in [-h/2, h/2], facing +z
// (counter-clockwise seen from +z), uv (0,0) at the bottom-left and (1,1) at the top-right.
MeshData quadMesh(float width, float height);

Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);

// Unlit/Texture everywhere; layer 0.
DrawItem texturedItem(MeshHandle mesh, TextureHandle texture, const Mat4& model,
                      std::string shader = "Unlit/Texture");

Color32 pixelOf(const Image& image, int x, int y);
::testing::AssertionResult colorNear(Color32 actual, Color32 expected, int tolerance = 2);

}  // namespace brindle::gl::testing
