// The scene's cameras and renderers as drawn by the player, read back from the GPU.
#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/graphics_device.hpp"
#include "platform/material.hpp"
#include "platform/renderer.hpp"
#include "platform/transform.hpp"
#include "player_test_support.hpp"

namespace brindle::player::testing {
namespace {

constexpr Color32 kTexture{220, 30, 30, 255};
constexpr Color kBackground{0.0f, 0.5f, 0.0f, 1.0f};

// Places the camera on the -z side, which the quads face when not turned. With a null `target` it
// draws to the screen; otherwise it draws into that render texture.
Camera& addCamera(Scene& scene, std::shared_ptr<RenderTexture> target = nullptr) {
    GameObject& object = scene.createObject("Main Camera");
    object.setTag(kMainCameraTag);
    object.transform().setPosition({0, 0, -5});
    auto& camera = object.addComponent<Camera>();
    // A solid clear colour gives the tests a known value to expect wherever nothing is drawn.
    camera.setClearFlags(CameraClearFlags::SolidColor);
    camera.setBackgroundColor(kBackground);
    camera.setTargetTexture(std::move(target));
    return camera;
}

// Adds a 4 x 4 quad at the origin, turned about the vertical axis, with an 8 x 8 texture of one
// colour. Since each texel is the same, the expected colour does not depend on where the quad is
// sampled.
GameObject& addQuad(Scene& scene, const std::string& shader, float turnDegrees, Color32 color = kTexture) {
    GameObject& object = scene.createObject("Quad");
    object.transform().setLocalRotation(Quat::euler({0, turnDegrees, 0}));
    object.addComponent<MeshFilter>().setMesh(quadFacingMinusZ(4, 4));
    auto material = makeAsset<Material>(shader);
    material->setMainTexture(solidTexture(8, 8, color));
    object.addComponent<MeshRenderer>().setSharedMaterial(material);
    return object;
}

// Tests for a dominant red instead of an exact colour, since shading can change the brightness.
// kTexture passes (220 is over 60 and over 2 * 30), while kBackground fails with its red of 0.
bool reddish(Color32 c) {
    return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b;
}

struct FaceCase {
    const char* shader;
    float turn;  // 180: the camera sees the quad's back
    bool textureShows;
};

class QuadFaces : public PlayerTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(QuadFaces, aQuadShowsItsTextureFromTheSidesItsShaderDraws) {
    const FaceCase c = GetParam();
    loadScene([&](Scene& scene) {
        addCamera(scene);
        addQuad(scene, c.shader, c.turn);
    });
    const gl::Image frame = captureFrame();
    ASSERT_EQ(frame.width, kScreenWidth);
    const Color32 centre = pixelAt(frame, kScreenWidth / 2, kScreenHeight / 2);
    if (c.textureShows) {
        EXPECT_TRUE(reddish(centre)) << int{centre.r} << "," << int{centre.g} << "," << int{centre.b};
    } else {
        // When the shader does not draw the side facing the camera, the clear colour is left at
        // the centre.
        EXPECT_TRUE(colorNear(centre, kBackground.toColor32()));
    }
    // Outside the quad the camera's background shows.
    EXPECT_TRUE(colorNear(pixelAt(frame, 2, 2), kBackground.toColor32()));
}

INSTANTIATE_TEST_SUITE_P(Shaders, QuadFaces,
                         ::testing::Values(FaceCase{"dobelSided", 180, true}, FaceCase{"dobelSided", 0, true},
                                           FaceCase{"Standard", 0, true}, FaceCase{"Standard", 180, false},
                                           FaceCase{"Unlit/Texture", 0, true}));

TEST_F(PlayerTest, anUnlitTextureIsDrawnWithItsExactColour) {
    loadScene([](Scene& scene) {
        addCamera(scene);
        addQuad(scene, "Unlit/Texture", 0);
    });
    EXPECT_TRUE(colorNear(pixelAt(captureFrame(), kScreenWidth / 2, kScreenHeight / 2), kTexture));
}

TEST_F(PlayerTest, aRendererOnALayerOutsideTheCullingMaskIsNotDrawn) {
    loadScene([](Scene& scene) {
        // The mask has one bit per layer: `1 << 0` admits layer 0 alone, and the quad on layer 5
        // would need `1 << 5`.
        addCamera(scene).setCullingMask(1 << 0);
        addQuad(scene, "Unlit/Texture", 0).setLayer(5);
    });
    EXPECT_TRUE(
        colorNear(pixelAt(captureFrame(), kScreenWidth / 2, kScreenHeight / 2), kBackground.toColor32()));
}

TEST_F(PlayerTest, aCameraRenderingIntoARenderTextureIsReadBackIntoATexture) {
    auto target = makeAsset<RenderTexture>(32, 32, 16);
    loadScene([&](Scene& scene) {
        addCamera(scene, target);
        addQuad(scene, "Unlit/Texture", 0);
    });
    frames(1);
    auto read = makeAsset<Texture2D>(32, 32);
    // readPixels takes its pixels from the active render texture. Setting it back to null
    // afterwards makes later reads come from the screen again, which the screen-reading test
    // relies on.
    RenderTexture::setActive(target);
    read->readPixels({0, 0, 32, 32}, 0, 0);
    RenderTexture::setActive(nullptr);
    EXPECT_TRUE(colorNear(read->getPixel(16, 16), kTexture));
    EXPECT_TRUE(colorNear(read->getPixel(0, 0), kBackground.toColor32()));
    // The render texture's own memory was brought up to date by the read.
    EXPECT_TRUE(colorNear(target->memoryPixels()[16 * 32 + 16], kTexture));
}

TEST_F(PlayerTest, aTextureBlittedIntoARenderTextureAndCopiedOnTheDeviceReadsBackUnchanged) {
    loadScene([](Scene& scene) { addCamera(scene); });
    auto pattern = makeAsset<Texture2D>(16, 8);
    // Red encodes the column and green the row, so a flipped, shifted or swapped copy would
    // differ. Pixel (3, 2), for example, is (48, 64, 77), and the largest values, 240 and 224,
    // still fit in a byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pattern->setPixel(x, y, {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 32), 77, 255});
    pattern->apply();
    auto first = makeAsset<RenderTexture>(16, 8);
    auto second = makeAsset<RenderTexture>(16, 8);
    GraphicsDevice::current().blit(*pattern, first.get());
    // The second blit has a render texture as its source, so the pattern passes through two copies
    // before it is read back.
    GraphicsDevice::current().blit(*first, second.get());
    auto read = makeAsset<Texture2D>(16, 8);
    RenderTexture::setActive(second);
    read->readPixels({0, 0, 16, 8}, 0, 0);
    RenderTexture::setActive(nullptr);
    // Compared without a tolerance, because the copies must keep each byte.
    EXPECT_EQ(read->getPixels32(), pattern->getPixels32());
}

TEST_F(PlayerTest, theScreenIsReadIntoATextureWithItsRowsFromTheBottom) {
    loadScene([](Scene& scene) {
        addCamera(scene).setRect({0, 0, 1, 0.5f});  // only the bottom half is drawn and cleared
        addQuad(scene, "Unlit/Texture", 0);
    });
    frames(1);
    auto read = makeAsset<Texture2D>(kScreenWidth, kScreenHeight);
    read->readPixels({0, 0, float(kScreenWidth), float(kScreenHeight)}, 0, 0);
    // Row 2 and row 120 / 4 = 30 both lie in the lower half when counted from the bottom. Counted
    // from the top they would fall in the half this camera neither clears nor draws.
    EXPECT_TRUE(colorNear(read->getPixel(2, 2), kBackground.toColor32()));
    EXPECT_TRUE(colorNear(read->getPixel(kScreenWidth / 2, kScreenHeight / 4), kTexture));
}

TEST_F(PlayerTest, meshesNobodyHoldsAreFreedOnTheDevice) {
    loadScene([](Scene& scene) {
        addCamera(scene);
        addQuad(scene, "Unlit/Texture", 0);
    });
    frames(1);
    // Shows that the assets did reach the device; without this, the zero counts at the end could
    // pass with nothing ever uploaded.
    ASSERT_GE(player().gpuAssets().meshCount(), 1u);
    ASSERT_GE(player().gpuAssets().textureCount(), 1u);
    // The quad held the last references to its mesh and texture, so its scene must be replaced
    // before unused assets are released.
    loadScene([](Scene& scene) { addCamera(scene); });
    player().releaseUnusedAssets();
    EXPECT_EQ(player().gpuAssets().meshCount(), 0u);
    EXPECT_EQ(player().gpuAssets().textureCount(), 0u);
}

}  // namespace
}  // namespace brindle::player::testing
