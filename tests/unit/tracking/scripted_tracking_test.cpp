/*
 * Scripts tracking in a small scene and checks what the rest of the scene sees of it. The fixture
 * builds one camera, one image target and one camera-image renderer, and keeps pointers to them.
 * One test finds and loses the target by name, then compares its events, its pose and its size;
 * the other hands a texture to the renderer and the capture. The scripted functions get no engine,
 * only names or a texture, so the scene has to be loaded before they are called.
 */
#include "desktop/bindings/tracking/scripted_tracking.hpp"

#include <gtest/gtest.h>

#include "platform/camera_image.hpp"
#include "platform/camera_region_capture.hpp"
#include "platform/engine.hpp"
#include "platform/image_target.hpp"
#include "platform/scene.hpp"

namespace brindle::tracking {
namespace {

class ScriptedTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.screen().width = 640;
        // With a 640 by 480 screen, a point straight ahead projects to (320, 240), the centre
        // expected below.
        engine.screen().height = 480;
        engine.scenes().setBuildList({"s"});
        engine.scenes().setBuilder([this](Scene& s) {
            GameObject& cam = s.createObject("ARCamera");
            cam.setTag(kMainCameraTag);
            // The camera is moved and turned so that a pose relative to it differs from a world
            // pose; with the camera at the origin, mixing up the two would go unnoticed.
            cam.transform().setPosition({0.2f, 1.0f, -0.5f});
            cam.transform().setLocalEulerAngles({20.0f, 10.0f, 0.0f});
            camera = &cam.addComponent<Camera>();
            capture = &cam.addComponent<CameraRegionCapture>();
            target = &s.createObject("Card_Astronaut").addComponent<ImageTargetBehaviour>();
            target->onTargetFound.addListener([this] { ++found; });
            target->onTargetLost.addListener([this] { ++lost; });
            renderer = &s.createObject("CameraImage").addComponent<CameraImageRenderer>();
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("s"));
    }
    Engine engine;
    Camera* camera = nullptr;
    CameraRegionCapture* capture = nullptr;
    ImageTargetBehaviour* target = nullptr;
    CameraImageRenderer* renderer = nullptr;
    int found = 0;
    int lost = 0;
};

TEST_F(ScriptedTrackingTest, FindsATargetFacingTheCameraAndLosesItOnce) {
    const ScriptedSighting sighting{facingCamera(0.25f), 0.063f, 0.716f};
    EXPECT_EQ(findScriptedTarget("Card_Astronaut", sighting), 1);
    // Finding a target that is already tracked still counts it in the return value, but raises no
    // second event: found stays 1.
    EXPECT_EQ(findScriptedTarget("Card_Astronaut", sighting), 1);
    EXPECT_TRUE(target->isTracked());
    EXPECT_FLOAT_EQ(target->aspectRatio(), 0.716f);
    EXPECT_EQ(found, 1);

    // The picture's centre lies in the middle of the view, 25 cm ahead; its top edge above it.
    const Vec3 centre = camera->worldToScreenPoint(target->transform().position());
    EXPECT_NEAR(centre.x, 320.0f, 0.01f);
    EXPECT_NEAR(centre.y, 240.0f, 0.01f);
    EXPECT_NEAR(centre.z, 0.25f, 1e-4f);
    // Local lengths are in picture widths: the height is 1 / 0.716, about 1.397, so the top edge
    // lies about 0.698 above the centre.
    const Vec3 top =
        camera->worldToScreenPoint(target->transform().transformPoint({0.0f, 0.5f / 0.716f, 0.0f}));
    EXPECT_GT(top.y, centre.y);
    EXPECT_NEAR(target->transform().lossyScale().x, 0.063f, 1e-6f);

    EXPECT_EQ(loseScriptedTarget("Card_Astronaut"), 1);
    EXPECT_EQ(loseScriptedTarget("Card_Astronaut"), 1);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(findScriptedTarget("Card_Unknown"), 0);
}

TEST_F(ScriptedTrackingTest, HandsACameraImageToRenderersAndTheCapture) {
    int handed = 0;
    // The request is made before there is a texture, so the callback runs later, from
    // showCameraImage. Counting the calls matters: the checks inside would pass unnoticed if it
    // never ran.
    renderer->requestTargetTexture([&](Camera& cam, std::shared_ptr<RenderTexture> tex) {
        EXPECT_EQ(&cam, camera);
        EXPECT_EQ(tex->width(), 64);
        ++handed;
    });
    auto texture = makeAsset<RenderTexture>(64, 48);
    EXPECT_EQ(showCameraImage(texture), 1);
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(capture->cameraTexture(), texture);
    EXPECT_EQ(capture->backgroundMaterial()->mainTexture(), texture);
}

}  // namespace
}  // namespace brindle::tracking
