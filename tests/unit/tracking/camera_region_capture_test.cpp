/*
 * Checks the component that shows the camera picture behind a scene, with the test playing the
 * backend that supplies the textures. A rebuild is requested by a routine, stays pending while the
 * engine steps and ends when provideTexture() hands over a texture with its orientation. A last
 * test covers the registration of the class and its members by name.
 */
#include "platform/camera_region_capture.hpp"

#include <gtest/gtest.h>

#include "desktop/bindings/tracking/register_tracking.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace brindle {
namespace {

class CameraRegionCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().setBuildList({"s"});
        // The builder has to be set before loadNow(), which runs it and so fills in capture. The
        // scene owns the component; capture only points to it.
        engine.scenes().setBuilder([this](Scene& s) {
            capture = &s.createObject("ARCamera").addComponent<CameraRegionCapture>();
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("s"));
    }
    Engine engine;
    CameraRegionCapture* capture = nullptr;
};

TEST_F(CameraRegionCaptureTest, StartsUprightWithACameraBackgroundMaterial) {
    EXPECT_EQ(capture->orientation(), (CameraOrientation{false, true, false}));
    ASSERT_TRUE(capture->backgroundMaterial());
    EXPECT_EQ(capture->backgroundMaterial()->shaderName(), "AR/CameraBackground");
    EXPECT_FALSE(capture->rebuildPending());
}

TEST_F(CameraRegionCaptureTest, RebuildRoutineWaitsUntilTheBackendHandsOverNewTextures) {
    // flipY keeps its starting value of true, so all three flags are set in the orientation
    // expected below.
    capture->flipX = true;
    capture->rotate90 = true;
    RoutineHandle rebuilding = capture->startRoutine(capture->rebuildTextures());
    ASSERT_TRUE(rebuilding);
    // The request counts as pending as soon as the routine has started, before the engine takes a
    // step.
    EXPECT_TRUE(capture->rebuildPending());
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    EXPECT_TRUE(capture->rebuildPending()) << "nothing was built yet";

    auto texture = makeAsset<RenderTexture>(240, 320);
    capture->provideTexture(texture, capture->orientation());
    EXPECT_FALSE(capture->rebuildPending());
    EXPECT_EQ(capture->cameraTexture(), texture);
    EXPECT_EQ(capture->builtOrientation(), (CameraOrientation{true, true, true}));
    const auto material = capture->backgroundMaterial();
    EXPECT_EQ(material->mainTexture(), texture);
    EXPECT_EQ(material->getFloat("_FlipX"), 1.0f);
    EXPECT_EQ(material->getFloat("_FlipY"), 1.0f);
    EXPECT_EQ(material->getFloat("_Rotate90"), 1.0f);
    // The hand-over clears the pending state at once, but the waiting routine needs another step
    // to notice it and end.
    engine.step(1.0 / 60);
    EXPECT_EQ(engine.routines().size(), 0u) << "the routine finished after the hand-over";
}

TEST(CameraRegionCaptureClasses, AreRegisteredWithTheirSceneFields) {
    ClassRegistry registry;
    tracking::registerTrackingClasses(registry);
    tracking::registerTrackingClasses(registry);  // a second call changes nothing
    const ClassInfo* info = registry.find("CameraRegionCapture");
    ASSERT_NE(info, nullptr);
    for (const char* field : {"flipX", "flipY", "rotate90", "backgroundMaterial"})
        EXPECT_NE(info->findField(field), nullptr) << field;
    // The method is registered with a capital R, unlike the C++ member rebuildTextures(), while
    // the fields keep their member spelling.
    EXPECT_NE(info->findMethod("RebuildTextures"), nullptr);
}

}  // namespace
}  // namespace brindle
