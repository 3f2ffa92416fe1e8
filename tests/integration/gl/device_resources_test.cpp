/*
 * Uploads, copies, draws, reads back and destroys resources on a real device, then checks the
 * pixels or the errors that come out. Pictures enter as generated texels, pass through a copy or a
 * draw, and return through readTexture or readScreen to be compared with what went in. Other tests
 * follow the life of a handle, the device's change count, and the refusal of bad meshes and
 * shaders. Resources made with the fixture's helpers are recorded and destroyed after the test;
 * those made straight from the device are not recorded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "desktop/backends/gl/builtin_shaders.hpp"
#include "desktop/backends/gl/screen_readback.hpp"
#include "gl_test_support.hpp"

namespace brindle::gl::testing {
namespace {

// Red and green alone tell every texel apart as long as x and y stay below 16; at 16 the product
// 256 would wrap to 0. Texel (3, 5) is (48, 80, 15), so a picture that is shifted, flipped or
// transposed no longer matches.
Color32 pattern(int x, int y) {
    return {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), static_cast<uint8_t>((x * y) % 256),
            255};
}

class DeviceResourcesTest : public GlTest {};

// Both sides are read back the same way and compared byte for byte, alpha included. The sizes are
// equal, so each texel must land on its own place with no blending.
TEST_F(DeviceResourcesTest, ATextureCopiedIntoARenderTargetOnTheDeviceReadsBackTheSame) {
    const TextureHandle source = texture(16, 12, pattern, TextureFilter::Nearest);
    const RenderTargetHandle target = renderTarget(16, 12, false);
    Status<> copied = device().copyTexture(source, device().renderTargetTexture(target));
    ASSERT_TRUE(copied.ok()) << copied.error().message;

    Result<Image> original = device().readTexture(source);
    Result<Image> copy = device().readTexture(device().renderTargetTexture(target));
    ASSERT_TRUE(original.ok() && copy.ok());
    EXPECT_EQ(copy.value().width, 16);
    EXPECT_EQ(copy.value().height, 12);
    EXPECT_EQ(copy.value().pixels, original.value().pixels);
}

TEST_F(DeviceResourcesTest, ARenderTargetCopiedIntoAnotherOnTheDeviceKeepsWhatWasRendered) {
    const RenderTargetHandle drawn = renderTarget(8, 8);
    const RenderTargetHandle frozen = renderTarget(8, 8, false);
    FrameDescription frame = screenFrame();
    frame.cameras = {{.target = drawn, .background = {0, 0.5f, 1, 1}}};
    renderer().render(frame);
    ASSERT_TRUE(
        device().copyTexture(device().renderTargetTexture(drawn), device().renderTargetTexture(frozen)).ok());
    // Drawing over the original afterwards leaves the frozen copy alone.
    frame.cameras[0].background = {1, 0, 0, 1};
    renderer().render(frame);
    Result<Image> copy = device().readTexture(device().renderTargetTexture(frozen));
    ASSERT_TRUE(copy.ok()) << copy.error().message;
    // Green 0.5 is 127.5 on the 0 to 255 scale and may be stored as 127 or 128, hence the
    // tolerance of 1. Had the second frame reached the copy, this pixel would be red.
    EXPECT_TRUE(colorNear(pixelOf(copy.value(), 3, 5), {0, 128, 255, 255}, 1));
}

// Two texels stretched over eight columns give four columns to each. Columns 0 and 7 lie at the
// outer edges, far from the seam between 3 and 4, and the row does not matter because the source
// is one texel high.
TEST_F(DeviceResourcesTest, CopyingBetweenSizesStretchesThePicture) {
    const TextureHandle halves = texture(
        2, 1,
        [](int x, int) {
            return x == 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
        },
        TextureFilter::Nearest);
    const RenderTargetHandle wide = renderTarget(8, 4, false);
    ASSERT_TRUE(device().copyTexture(halves, device().renderTargetTexture(wide)).ok());
    Result<Image> copy = device().readTexture(device().renderTargetTexture(wide));
    ASSERT_TRUE(copy.ok());
    EXPECT_TRUE(colorNear(pixelOf(copy.value(), 0, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelOf(copy.value(), 7, 2), {0, 0, 255, 255}));
}

TEST_F(DeviceResourcesTest, APartOfATextureIsReadFromItsBottomLeftTexel) {
    const TextureHandle source = texture(16, 12, pattern, TextureFilter::Nearest);
    Result<Image> part = device().readTexture(source, {.x = 3, .y = 5, .width = 4, .height = 2});
    ASSERT_TRUE(part.ok()) << part.error().message;
    ASSERT_EQ(part.value().width, 4);
    ASSERT_EQ(part.value().height, 2);
    EXPECT_TRUE(colorNear(pixelOf(part.value(), 0, 0), pattern(3, 5), 0));
    // The rectangle covers x 3 to 6 and y 5 to 6, so its last texel (3, 1) is the source's (3 + 3,
    // 5 + 1) = (6, 6). The numbers differ on both axes, which would expose swapped coordinates.
    EXPECT_TRUE(colorNear(pixelOf(part.value(), 3, 1), pattern(6, 6), 0));
    // Columns 14 to 17 run past the width of 16. The read must fail as a whole instead of
    // returning a narrower picture.
    EXPECT_FALSE(device().readTexture(source, {.x = 14, .y = 0, .width = 4, .height = 2}).ok());
}

// The seam between the halves falls at the middle of the screen, column 80 of 160, and the two
// pixels checked lie well to either side of it. No frame is drawn here, so the colours can come
// only from the copy.
TEST_F(DeviceResourcesTest, ATextureCopiedToTheScreenFillsIt) {
    const TextureHandle halves = texture(
        2, 1,
        [](int x, int) {
            return x == 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
        },
        TextureFilter::Nearest);
    ASSERT_TRUE(device().copyTextureToScreen(halves, kScreenWidth, kScreenHeight).ok());
    Result<Image> screen = readScreen(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(screen.ok()) << screen.error().message;
    EXPECT_TRUE(colorNear(pixelOf(screen.value(), 10, 60), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelOf(screen.value(), 150, 60), {0, 0, 255, 255}));
}

TEST_F(DeviceResourcesTest, TexturesOfEveryFormatReadBackWhatWasUploadedOrUpdated) {
    struct Case {
        TextureFormat format;
        int channels;
    };
    for (const Case& c :
         {Case{TextureFormat::Rgba8, 4}, Case{TextureFormat::Rgb8, 3}, Case{TextureFormat::R8, 1}}) {
        SCOPED_TRACE(c.channels);
        // 5 pixels wide: rows of RGB8 and R8 are not 4-byte aligned.
        std::vector<uint8_t> first(static_cast<size_t>(5 * 3 * c.channels));
        // Seven shares no factor with 256, so even the 60 bytes of the RGBA8 case are all
        // different: the last is 59 * 7 = 413, which wraps to 157. A row that starts at the wrong
        // byte cannot pass unnoticed.
        for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i * 7);
        Result<TextureHandle> made =
            device().createTexture({.width = 5, .height = 3, .format = c.format, .pixels = first});
        ASSERT_TRUE(made.ok()) << made.error().message;
        Result<Image> read = device().readTexture(made.value());
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().channels, c.channels);
        EXPECT_EQ(read.value().pixels, first);

        // The same bytes in reverse differ from the first upload, so an update that silently did
        // nothing would fail the comparison below.
        std::vector<uint8_t> second(first.rbegin(), first.rend());
        ASSERT_TRUE(device().updateTexture(made.value(), second).ok());
        EXPECT_EQ(device().readTexture(made.value()).value().pixels, second);
        // Four bytes are too few even for the smallest case, R8, which needs 5 * 3 = 15. An update
        // has to bring the whole picture.
        EXPECT_FALSE(device().updateTexture(made.value(), std::span(second).first(4)).ok());
        device().destroyTexture(made.value());
    }
}

TEST_F(DeviceResourcesTest, ADestroyedResourceIsNotFoundThroughItsOldHandleEvenWhenItsSlotIsReused) {
    Result<TextureHandle> first = device().createTexture({.width = 1, .height = 1});
    ASSERT_TRUE(first.ok());
    device().destroyTexture(first.value());
    Result<TextureHandle> second = device().createTexture({.width = 2, .height = 2});
    ASSERT_TRUE(second.ok());
    // The two handles must differ even if the second texture takes the place the first one left.
    // Otherwise the old handle would lead to the new texture in the lookups and the stale destroy
    // below.
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(device().texture(first.value()), nullptr);
    EXPECT_FALSE(device().readTexture(first.value()).ok());
    device().destroyTexture(first.value());  // stale: does nothing
    EXPECT_NE(device().texture(second.value()), nullptr);
    device().destroyTexture(second.value());

    const RenderTargetHandle target = renderTarget(4, 4);
    const TextureHandle color = device().renderTargetTexture(target);
    device().destroyTexture(color);  // owned by the target: refused
    EXPECT_NE(device().texture(color), nullptr);
    // The colour texture goes with the target that owns it. The fixture still has this target on
    // its list and passes the handle to the device again in TearDown, so destroying a stale target
    // must do nothing.
    device().destroyRenderTarget(target);
    EXPECT_EQ(device().texture(color), nullptr);
    EXPECT_EQ(device().renderTarget(target), nullptr);
}

// A player leaves a frame undrawn when its description and the device's change count are those of
// the frame on screen: every change of what the device holds must move the count, and what only
// reads or draws must not.
TEST_F(DeviceResourcesTest, EveryChangeOfTheDevicesContentsMovesItsChangeCountAndNothingElseDoes) {
    const TextureHandle picture = texture(4, 4, pattern, TextureFilter::Nearest);
    const RenderTargetHandle target = renderTarget(4, 4, false);
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    // Filled in by the "made" steps and read by the "destroyed" steps after them, which is why the
    // lambdas capture by reference.
    MeshHandle made{};
    RenderTargetHandle other{};
    struct Step {
        const char* what;
        std::function<void()> run;
        bool changes;
    };
    // The order matters. The picture starts with Nearest, so the first sampling step is a real
    // change and the second, with equal values, is not. The picture is destroyed only after the
    // copies that need it, and the last step reuses its dead handle.
    const Step steps[] = {
        {"a texture updated", [&] { ASSERT_TRUE(device().updateTexture(picture, pixels).ok()); }, true},
        {"its sampling changed",
         [&] {
             ASSERT_TRUE(
                 device().setTextureSampling(picture, TextureFilter::Linear, TextureWrap::Clamp).ok());
         },
         true},
        {"its sampling set as it is",
         [&] {
             ASSERT_TRUE(
                 device().setTextureSampling(picture, TextureFilter::Linear, TextureWrap::Clamp).ok());
         },
         false},
        {"a texture read", [&] { ASSERT_TRUE(device().readTexture(picture).ok()); }, false},
        {"a frame drawn", [&] { renderer().render(screenFrame()); }, false},
        {"a copy",
         [&] { ASSERT_TRUE(device().copyTexture(picture, device().renderTargetTexture(target)).ok()); },
         true},
        {"a copy onto the screen",
         [&] { ASSERT_TRUE(device().copyTextureToScreen(picture, kScreenWidth, kScreenHeight).ok()); }, true},
        {"a mesh made", [&] { made = mesh(quadMesh(1, 1)); }, true},
        {"a mesh destroyed", [&] { device().destroyMesh(made); }, true},
        {"a render target made", [&] { other = renderTarget(2, 2); }, true},
        {"a render target destroyed", [&] { device().destroyRenderTarget(other); }, true},
        {"a texture destroyed", [&] { device().destroyTexture(picture); }, true},
        {"a stale handle destroyed", [&] { device().destroyTexture(picture); }, false},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = device().changes();
        step.run();
        // Only whether the count moved is checked, not by how much, so one operation may raise it
        // several times. The count is taken afresh before each step, which keeps one step from
        // hiding another.
        EXPECT_EQ(device().changes() != before, step.changes) << step.what;
    }
}

// Each case breaks one rule of a good quad with 4 vertices and 6 indices. Index 4 is the first
// past the vertices 0 to 3, and dropping one index leaves 5, which is not a whole number of
// triangles.
TEST_F(DeviceResourcesTest, MalformedMeshesAreRefusedWithTheReason) {
    const MeshData good = quadMesh(1, 1);
    struct Case {
        const char* name;
        MeshData data;
        const char* reason;
    };
    MeshData noPositions;
    MeshData fewNormals = good;
    fewNormals.normals.pop_back();
    MeshData indexPastEnd = good;
    indexPastEnd.indices.back() = 4;
    MeshData partialTriangle = good;
    partialTriangle.indices.pop_back();
    for (const Case& c :
         {Case{"no positions", noPositions, "no positions"}, Case{"few normals", fewNormals, "normal"},
          Case{"index past end", indexPastEnd, "index 4"},
          Case{"partial triangle", partialTriangle, "multiple of three"}}) {
        SCOPED_TRACE(c.name);
        Result<MeshHandle> made = device().createMesh(c.data);
        ASSERT_FALSE(made.ok());
        // Matching a piece of the message proves that the mesh was refused for the intended reason
        // and not for some other defect.
        EXPECT_NE(made.error().message.find(c.reason), std::string::npos) << made.error().message;
    }
    EXPECT_TRUE(device().createMesh(good).ok());
}

TEST_F(DeviceResourcesTest, AShaderThatDoesNotCompileIsReportedByNameAndTheEarlierOneStays) {
    const std::optional<size_t> before = device().findShader("Unlit/Texture");
    ASSERT_TRUE(before.has_value());
    // The GL program name identifies the compiled shader itself, so comparing it at the end shows
    // whether the failed registration replaced it.
    const GLuint program = device().shader(*before).name();
    Status<> broken = device().registerShader(
        {.name = "Unlit/Texture",
         .vertexSource = "#version 330 core\nvoid main() { gl_Position = vec4(0); }\n",
         .fragmentSource = "#version 330 core\nvoid main() { this is not glsl; }\n"});
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().message.find("Unlit/Texture"), std::string::npos) << broken.error().message;
    EXPECT_NE(broken.error().message.find("fragment"), std::string::npos) << broken.error().message;
    // The name is looked up again instead of reusing the earlier index, so the check also covers
    // what a later caller would find.
    EXPECT_EQ(device().shader(*device().findShader("Unlit/Texture")).name(), program);
}

TEST_F(DeviceResourcesTest, EveryShaderTheScenesNameIsRegistered) {
    for (const char* name : {"dobelSided", "Unlit/Texture", "Standard", "Sample/Coloring3D",
                             "AR/CameraBackground", "UI/Default", "UI/Default Font"}) {
        EXPECT_TRUE(device().findShader(name).has_value()) << name;
    }
}

}  // namespace
}  // namespace brindle::gl::testing
