// The render-texture helpers on a manual clock with the CPU graphics device.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "colouring/camera_texture_on_models.hpp"
#include "colouring/render_texture_camera.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "platform/engine.hpp"
#include "platform/renderer.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Tests assign build first and then call load(), which runs it through the scene builder
// registered in SetUp. Reassigning build and calling load() again gives the same scene name new
// contents, which the size test does once per case. Loading with build still empty would throw,
// because it is a plain std::function.
class RenderTextureHelpersTest : public ::testing::Test {
  protected:
    Engine engine;
    std::function<void(Scene&)> build;

    void SetUp() override {
        engine.scenes().setBuildList({"Helpers"});
        // The lambda holds this and looks up build when a scene is built, so build may still be
        // empty while SetUp runs.
        engine.scenes().setBuilder([this](Scene& s) {
            build(s);
            return true;
        });
    }
    // A failed ASSERT here returns from load() only, and the test body carries on. On success one
    // step has already passed, so a later frames(n) counts from after that step.
    void load() {
        ASSERT_TRUE(engine.scenes().loadNow("Helpers"));
        engine.step(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
};

struct SizeCase {
    Vec3 parentScale, ownScale;
    int width, height;
};

TEST_F(RenderTextureHelpersTest, TheOutputFollowsTheWorldScaleAndTheCameraSeesTheParentsLayerAlone) {
    // Width and height follow the product of the two scales: the longer side gets the full
    // resolution and the other its share. Scale 2 by 1 gives 512 by 256; parent 3 with own 1 gives
    // 512 / 3 = 170.67, cut to 170. Equal scales of 0.5 still give 512 by 512, so only the ratio
    // counts, and the z of 3 changes nothing.
    const SizeCase cases[] = {{{1, 1, 1}, {2, 1, 3}, 512, 256},
                              {{1, 1, 1}, {1, 2, 3}, 256, 512},
                              {{1, 1, 1}, {0.5f, 0.5f, 1}, 512, 512},
                              {{3, 1, 1}, {1, 1, 1}, 512, 170}};
    for (const SizeCase& c : cases) {
        RenderTextureCamera* helper = nullptr;
        Camera* camera = nullptr;
        // Capturing c by reference works because load() runs the lambda within the same pass of
        // the loop. Each pass builds new objects, so helper and camera are set afresh.
        build = [&](Scene& s) {
            GameObject& parent = s.createObject("Board");
            // Only the parent gets layer 9. The last two checks need the helper to copy it to its
            // own object and to narrow the culling mask to that single bit.
            parent.setLayer(9);
            parent.transform().setLocalScale(c.parentScale);
            GameObject& own = s.createObject("View", &parent.transform());
            own.transform().setLocalScale(c.ownScale);
            camera = &own.addComponent<Camera>();
            helper = &own.addComponent<RenderTextureCamera>();
        };
        load();
        ASSERT_TRUE(helper->GetRenderTexture());
        EXPECT_EQ(helper->GetRenderTexture()->width(), c.width) << c.ownScale.x << " " << c.parentScale.x;
        EXPECT_EQ(helper->GetRenderTexture()->height(), c.height);
        EXPECT_TRUE(helper->GetRenderTexture()->isCreated());
        EXPECT_EQ(camera->targetTexture(), helper->GetRenderTexture());
        EXPECT_EQ(helper->gameObject().layer(), 9);
        EXPECT_EQ(camera->cullingMask(), 1 << 9);
    }
}

TEST(RenderTextureCameraNames, FollowTheLocalTimeTwoDigitsEach) {
    const struct {
        int day, month, hour, minute, second;
        const char* name;
    } cases[] = {{5, 3, 14, 7, 9, "screen_05_03_14_07_09.png"},
                 {31, 12, 23, 59, 59, "screen_31_12_23_59_59.png"},
                 {1, 1, 0, 0, 0, "screen_01_01_00_00_00.png"}};
    for (const auto& c : cases) {
        // std::tm counts months from 0, so March goes in as 2 and must come out as 03. The day
        // stands before the month in the name, and the year, left at zero here, does not appear.
        std::tm t{};
        t.tm_mday = c.day;
        t.tm_mon = c.month - 1;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(RenderTextureCamera::snapshotName(t), c.name);
    }
}

TEST_F(RenderTextureHelpersTest, ASnapshotRemakesTheOutputAndWritesItAsAPngInTheCacheFolder) {
    const fs::path cache = fs::temp_directory_path() / "brindle_render_texture_camera_test";
    // Clearing the folder first matters as well as at the end: a failed ASSERT leaves the test
    // early, and files left by that run would break the count of one.
    fs::remove_all(cache);
    engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{"", "", cache.string(), ""}));
    engine.services().setImages(std::make_unique<DesktopImageCodec>());
    RenderTextureCamera* helper = nullptr;
    build = [&](Scene& s) {
        GameObject& own = s.createObject("View");
        own.transform().setLocalScale({1, 2, 1});
        own.addComponent<Camera>();
        helper = &own.addComponent<RenderTextureCamera>();
        helper->TextureResolution = 64;
    };
    load();
    // Keeping the first output here lets the test ask about it after the helper has moved on to
    // another.
    const auto first = helper->GetRenderTexture();
    // The first output was made for a scale of 1 by 2. After this change a width of 64 and a
    // height of 32 can only come from an output remade at the new scale.
    helper->transform().setLocalScale({2, 1, 1});
    helper->MakeScreen();
    EXPECT_FALSE(first->isCreated());
    EXPECT_EQ(helper->GetRenderTexture()->width(), 64);
    EXPECT_EQ(helper->GetRenderTexture()->height(), 32);
    // The folder is read one frame after MakeScreen, so the test does not require the file to
    // exist as soon as that call returns.
    frames(1);
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(cache)) written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(std::regex_match(written[0].filename().string(),
                                 std::regex(R"(screen_\d\d_\d\d_\d\d_\d\d_\d\d\.png)")));
    auto bytes = FileSystem::readBytes(written[0].string());
    ASSERT_TRUE(bytes);
    // Decoding the file checks the size of the stored picture itself, apart from what the helper
    // reports about its texture.
    auto picture = DesktopImageCodec().decode(*bytes, ImageBudget::texture());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.value().width, 64);
    EXPECT_EQ(picture.value().height, 32);
    fs::remove_all(cache);
}

// One row of the table below; name becomes the end of the test's name, so it may hold only
// letters, digits and underscores.
struct ApplyCase {
    const char* name;
    bool everyMaterial;  // Get_CaptureOnTexture; otherwise GetTextureCustomHandle
    const char* shader;
    bool skinned;
    bool applied;
};

// Serves both kinds of test: TEST_P reads its row with GetParam(), while the TEST_F tests hand
// make() a row of their own and must not call GetParam().
class CameraTextureOnModelsTest : public RenderTextureHelpersTest,
                                  public ::testing::WithParamInterface<ApplyCase> {
  protected:
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    CameraTextureOnModels* helper = nullptr;
    std::shared_ptr<Material> shared;

    void make(const ApplyCase& c, bool freeze) {
        shared = makeAsset<Material>(c.shader);
        // c and freeze are copied because build is a member that outlives this call, and some
        // callers pass a temporary row. The rest of the capture reaches the fixture's members.
        build = [&, c, freeze](Scene& s) {
            GameObject& cameraObject = s.createObject("RenderCamera");
            camera = &cameraObject.addComponent<Camera>();
            GameObject& root = s.createObject("Models");
            // The two component types share only a base class, so the conditional needs one side
            // cast to it to find a common pointer type.
            helper = c.everyMaterial
                         ? static_cast<CameraTextureOnModels*>(&root.addComponent<Get_CaptureOnTexture>())
                         : &root.addComponent<GetTextureCustomHandle>();
            helper->RenderCamera = camera;
            helper->FreezeEnable = freeze;
            GameObject& model = s.createObject("Model", &root.transform());
            model.setActive(false);  // inactive models take the texture too
            if (c.skinned)
                renderer = &model.addComponent<SkinnedMeshRenderer>();
            else
                renderer = &model.addComponent<MeshRenderer>();
            renderer->setSharedMaterials({shared});
        };
        load();
    }
};

TEST_P(CameraTextureOnModelsTest, AppliesTheCamerasTextureToTheRightMaterialsOnceItExists) {
    const ApplyCase& c = GetParam();
    make(c, false);
    // With no target on the camera the helper has nothing to apply and must keep waiting; once a
    // target is set, a single frame is enough.
    frames(2);
    EXPECT_EQ(helper->appliedTexture(), nullptr);
    auto target = makeAsset<RenderTexture>(8, 8);
    target->create();
    camera->setTargetTexture(target);
    frames(1);
    // Comparing the equality with c.applied lets one check cover both kinds of row: those that
    // must take the texture and the one that must not.
    EXPECT_EQ(renderer->material()->mainTexture() == target, c.applied);
    EXPECT_EQ(shared->mainTexture(), nullptr);  // the renderer's own instance took it
}

// In the GetTextureCustomHandle rows the shader decides: dobelSided takes the texture and Standard
// does not. In the Get_CaptureOnTexture rows either shader takes it. A skinned renderer behaves
// like a plain one.
INSTANTIATE_TEST_SUITE_P(
    Helpers, CameraTextureOnModelsTest,
    ::testing::Values(ApplyCase{"CustomHandleTwoSided", false, "dobelSided", false, true},
                      ApplyCase{"CustomHandleSkinnedTwoSided", false, "dobelSided", true, true},
                      ApplyCase{"CustomHandleOtherShader", false, "Standard", false, false},
                      ApplyCase{"CaptureOnTextureAnyShader", true, "Standard", false, true},
                      ApplyCase{"CaptureOnTextureSkinned", true, "Unlit/Texture", true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CameraTextureOnModelsTest, ANewCameraTargetReleasesTheOldAndShowsOneFrameLater) {
    make({"", false, "dobelSided", false, true}, false);
    auto first = makeAsset<RenderTexture>(8, 8), second = makeAsset<RenderTexture>(4, 4);
    first->create();
    second->create();
    camera->setTargetTexture(first);
    frames(1);
    camera->setTargetTexture(second);
    frames(1);
    EXPECT_FALSE(first->isCreated());
    // The change takes two frames: in the first the old texture is released while the material
    // still points at it, and in the second the material gets the new one.
    EXPECT_EQ(renderer->material()->mainTexture(), first);
    frames(1);
    EXPECT_EQ(renderer->material()->mainTexture(), second);
    EXPECT_TRUE(second->isCreated());
}

TEST_F(CameraTextureOnModelsTest, WithFreezeEnableTheCameraStopsAndItsTextureStillShows) {
    auto target = makeAsset<RenderTexture>(8, 8);
    make({"", true, "Standard", false, true}, true);
    // Freezing has already switched the camera off by the end of load(). The target is assigned
    // after that, so applying it must not depend on the camera being enabled.
    EXPECT_FALSE(camera->enabled());
    camera->setTargetTexture(target);
    frames(1);
    EXPECT_EQ(renderer->material()->mainTexture(), target);
}

}  // namespace
}  // namespace brindle
