// The page capture driven headless on a manual clock: one page target with the colouring layout
// (model holder, second group, capture indicator), the capture buttons, the main camera with its
// camera image renderer, the CPU graphics device and the real image codec.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ar_cards/image_tracker.hpp"
#include "base/log.hpp"
#include "colouring/coloring_save_data.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "colouring/mapping_file.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/renderer.hpp"
#include "platform/screen.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;

// A camera picture whose every pixel tells where it is, so a sampled colour names its pixel.
Color32 pixelAt(int x, int y, uint8_t tint) {
    // In a 64 by 48 picture the largest values are 63 * 3 = 189 and 47 * 5 = 235, so neither cast
    // wraps and no two pixels share a colour.
    return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), tint, 255};
}

// SetUp() only registers the scene builder; the objects are made when load() runs it. Until then
// the raw pointers are null, and a test can still change pageName or the settings and have the
// scene start with them.
class PageCaptureTest : public ::testing::Test {
  protected:
    static inline int pagesMade = 0;
    Engine engine;
    fs::path data;
    // The store of kept colourings lives for the whole run: each test captures a page of its own.
    std::string pageName = "Page" + std::to_string(++pagesMade);
    GetUVMeshFromMarker* capture = nullptr;
    ImageTracker* tracker = nullptr;
    ImageTargetBehaviour* target = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Material> material = makeAsset<Material>("Standard");
    std::shared_ptr<RenderTexture> live;
    std::vector<std::string> log;
    LogSink previousSink;

    void SetUp() override {
        // Each test gets a folder named after itself, emptied first in case an aborted run left
        // files. The name of a parameterised test contains a slash, which is why the nested
        // create_directories is needed.
        data = fs::temp_directory_path() /
               ("brindle_capture_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(data);
        fs::create_directories(data);
        engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{data.string(), "", "", ""}));
        engine.services().setImages(std::make_unique<DesktopImageCodec>());
        engine.scenes().setBuildList({"ColorMe"});
        engine.scenes().setBuilder([this](Scene& s) {
            build(s);
            return true;
        });
        // The sink captures this fixture, so TearDown() has to put the previous one back before
        // the fixture is destroyed.
        previousSink = setLogSink([this](LogLevel, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override {
        setLogSink(previousSink);
        fs::remove_all(data);
    }

    void load() {
        ASSERT_TRUE(engine.scenes().loadNow("ColorMe"));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    // Rounds to the nearest frame, because a product such as 0.3 * 60 may land just under 18 and
    // would otherwise be cut to 17.
    void wait(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // The camera image texture handed over, filled with the position picture.
    void handOverCameraImage(uint8_t tint = 40) {
        live = makeAsset<RenderTexture>(kPictureWidth, kPictureHeight, 0);
        live->create();
        fill(*live, tint);
        camera->gameObject().getComponent<CameraImageRenderer>()->provideTexture(*camera, live);
    }
    static void fill(RenderTexture& texture, uint8_t tint) {
        auto pixels = texture.mutableMemoryPixels();
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x)
                pixels[static_cast<size_t>(y * texture.width() + x)] = pixelAt(x, y, tint);
        texture.touch();
    }
    void findPage() {
        target->setTracked(true);
        frames(1);
    }
    // Presses capture and waits until it is over: the step table below has its last change, the
    // indicator going off, by 6.15 seconds.
    void captureNow() {
        capture->GantiMaps();
        wait(6.2);
    }

    Transform& page() const { return target->transform(); }
    // Indices follow the creation order in build(): 0 Picture, 1 Model, 2 Second, 3 Indicator.
    // Adding a child before one of these shifts the checks that use them.
    GameObject& pageChild(int i) { return page().child(i).gameObject(); }
    GameObject& buttons() { return *capture->ShowButtons; }
    // Child 0 of the group is the capture button's object, child 1 the gallery's, again by
    // creation order.
    ui::Button& galleryButton() {
        return *buttons().transform().child(1).gameObject().getComponent<ui::Button>();
    }
    uint8_t galleryButtonAlpha() {
        return buttons().transform().child(1).gameObject().getComponent<ui::Image>()->color().toColor32().a;
    }
    std::string snapshot() const { return (data / "TexData" / (pageName + ".jpg")).string(); }
    fs::path gallery() const { return data / "TexData" / "Gallery"; }
    // Looks for part of a line among everything logged since SetUp(). Nothing clears the log
    // between steps, so a match may stem from any earlier point of the same test.
    bool logged(std::string_view text) const {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Where the capture's material sends a model point: the page point that (u, v) names, through
    // the material's matrices, as texture coordinates of its main texture.
    Vec2 mappedUv(Vec2 uv) const {
        const Mat4 corners = material->getMatrix("_UvPints");
        auto lerp = [](Vec4 a, Vec4 b, float t) {
            return Vec4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t};
        };
        // Blends along the bottom edge (rows 1 and 3) and the top edge (rows 0 and 2) by u, then
        // between the two by v: (0, 1) gives row 0, and (0.5, 0.5) the mean of all four. The blend
        // comes before the projection because the page is flat and evenly spaced only in the
        // world; after the divide by w a tilted page is not.
        const Vec4 point = lerp(lerp(corners.row(1), corners.row(3), uv.x),
                                lerp(corners.row(0), corners.row(2), uv.x), uv.y);
        const Vec4 clip = material->getMatrix("_RenderingProjectMatrix") *
                          (material->getMatrix("_RenderingViewMatrix") * point);
        // The divide gives -1 to 1 across the view, which is moved to 0 to 1: a point on the
        // centre line has clip.x 0 and becomes 0.5.
        return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f};
    }
    // Reads the pixel that contains the mapped point, without filtering. Both coordinates must lie
    // from 0 to below 1: in a picture 64 wide, 0.5 reads column 32, but 1.0 would give 64, one
    // past the end of the row.
    Color32 sampled(Vec2 uv) const {
        const Vec2 at = mappedUv(uv);
        const auto& texture = *material->mainTexture();
        const int x = static_cast<int>(at.x * static_cast<float>(texture.width()));
        const int y = static_cast<int>(at.y * static_cast<float>(texture.height()));
        return texture.memoryPixels()[static_cast<size_t>(y * texture.width() + x)];
    }
    // Where the main camera shows the page point (u, v) now, as a fraction of its view.
    Vec2 seenAt(Vec2 uv) const {
        // The page is one unit wide in its own space and the aspect ratio is width over height, so
        // h is half its height: 0.5 / (0.21 / 0.297) is about 0.707. With v = 1 the local y is
        // 0.707, and the scale of 0.21 makes the whole height 0.297.
        const float h = 0.5f / target->aspectRatio();
        const Vec3 world = page().transformPoint({uv.x - 0.5f, (uv.y - 0.5f) * 2 * h, 0});
        const Vec3 screen = camera->worldToScreenPoint(world);
        const Rect view = camera->pixelRect();
        return {screen.x / view.width, screen.y / view.height};
    }

  private:
    // Child order matters here, since the tests reach the page's parts and the buttons by index.
    // The component's references are wired by hand at the end, once the objects they point to
    // exist.
    void build(Scene& s) {
        GameObject& cameraObject = s.createObject("ARCamera");
        cameraObject.setTag(kMainCameraTag);
        camera = &cameraObject.addComponent<Camera>();
        camera->setFieldOfView(45);
        camera->setNearClipPlane(0.01f);
        cameraObject.addComponent<CameraImageRenderer>();

        GameObject& buttonGroup = s.createObject("CaptureButtons");
        s.createObject("Capture", &buttonGroup.transform());
        GameObject& galleryObject = s.createObject("Gallery", &buttonGroup.transform());
        galleryObject.addComponent<ui::Image>();
        galleryObject.addComponent<ui::Button>();
        GameObject& saved = s.createObject("Saved");
        saved.setActive(false);

        GameObject& pageObject = s.createObject(pageName);
        // Off the centre line, so a mapping mirrored left to right or top to bottom would not pass
        // by symmetry.
        pageObject.transform().setLocalPosition({0.02f, -0.01f, 0.5f});
        pageObject.transform().setLocalScale({0.21f, 0.21f, 0.21f});
        target = &pageObject.addComponent<ImageTargetBehaviour>();
        target->setAspectRatio(0.21f / 0.297f);
        tracker = &pageObject.addComponent<ImageTracker>();
        tracker->ColoringMaterial = material;
        s.createObject("Picture", &pageObject.transform());
        GameObject& holder = s.createObject("Model", &pageObject.transform());
        GameObject& figure = s.createObject("Figure", &holder.transform());
        figure.addComponent<MeshRenderer>();
        figure.addComponent<AudioSource>().setPlayOnAwake(false);
        GameObject& second = s.createObject("Second", &pageObject.transform());
        s.createObject("Sound", &second.transform()).addComponent<AudioSource>().setPlayOnAwake(false);
        s.createObject("Indicator", &pageObject.transform()).setActive(false);

        GameObject& captureObject = s.createObject("Capture");
        capture = &captureObject.addComponent<GetUVMeshFromMarker>();
        capture->_cameraRenderer = cameraObject.getComponent<CameraImageRenderer>();
        capture->coorParent = &pageObject.transform();
        capture->ShowButtons = &buttonGroup;
        capture->textSaved = &saved;
    }
};

TEST_F(PageCaptureTest, TheShaderIsColoring3DFromTheFirstStepAndTheLiveImageMapsThePageCorners) {
    load();
    handOverCameraImage();
    findPage();
    EXPECT_EQ(material->shaderName(), "dobelSided");
    // No frame runs between the press and the shader check, so the switch has to happen inside the
    // call itself; the live texture is given two frames to follow.
    capture->GantiMaps();
    EXPECT_EQ(material->shaderName(), "Sample/Coloring3D");
    frames(2);
    EXPECT_EQ(material->mainTexture(), live);
    // Rows: left-top, left-bottom, right-top, right-bottom, each where the camera sees it.
    for (Vec2 corner : {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0.3f, 0.7f}}) {
        // Two separate routes to the same place: one through the matrices stored in the material,
        // the other through the camera and the page's transform. The fifth point lies inside the
        // page and so tests the blending too. The tolerance of 1e-4 is about 0.006 of a pixel at a
        // width of 64.
        const Vec2 mapped = mappedUv(corner), seen = seenAt(corner);
        EXPECT_NEAR(mapped.x, seen.x, 1e-4) << corner.x << "," << corner.y;
        EXPECT_NEAR(mapped.y, seen.y, 1e-4) << corner.x << "," << corner.y;
    }
}

TEST_F(PageCaptureTest, ACaptureHidesTheModelMapsLiveFreezesAtFiveAndAHalfSecondsAndShowsItAgain) {
    load();
    handOverCameraImage();
    findPage();
    capture->GantiMaps();
    struct Step {
        double at;  // seconds since the press
        bool model, buttons, indicator, freezed;
    };
    // Most moments sit just beside a change: the freeze falls between 5.45 and 5.55, the model and
    // the buttons return by 5.65, and the indicator outlasts them but is gone by 6.15.
    const Step steps[] = {{0.05, false, false, false, false}, {0.55, false, false, true, false},
                          {5.45, false, false, true, false},  {5.55, false, false, true, true},
                          {5.65, true, true, true, true},     {6.15, true, true, false, true}};
    double now = 0;
    for (const Step& step : steps) {
        // Waits only for the difference, so the moments all count from the one press: from 0.55 to
        // 5.45 is 4.9 seconds, or 294 frames.
        wait(step.at - now);
        now = step.at;
        EXPECT_EQ(pageChild(1).activeSelf(), step.model) << step.at;
        EXPECT_EQ(buttons().activeSelf(), step.buttons) << step.at;
        EXPECT_EQ(pageChild(3).activeSelf(), step.indicator) << step.at;
        EXPECT_EQ(capture->freezed(), step.freezed) << step.at;
    }
    EXPECT_FALSE(capture->capturing());
    EXPECT_TRUE(galleryButton().enabled());
    EXPECT_EQ(galleryButtonAlpha(), 255);
}

TEST_F(PageCaptureTest, TheColouringStaysWhenThePageTheCameraAndTheLivePictureChange) {
    load();
    handOverCameraImage();
    findPage();
    captureNow();
    // From here the material must own a picture apart from the live one, or the refill below would
    // show through in the samples.
    ASSERT_NE(material->mainTexture(), live);
    const std::vector<Vec2> points{{0.1f, 0.1f}, {0.5f, 0.5f}, {0.9f, 0.2f}, {0.25f, 0.8f}};
    std::vector<Color32> before;
    for (Vec2 p : points) {
        // seenAt() uses the present positions, so the expected pixel has to be worked out before
        // the page and the camera move.
        const Vec2 seen = seenAt(p);
        const Color32 expected =
            pixelAt(static_cast<int>(seen.x * kPictureWidth), static_cast<int>(seen.y * kPictureHeight), 40);
        EXPECT_EQ(sampled(p), expected) << p.x << "," << p.y;
        before.push_back(sampled(p));
    }
    page().setLocalPosition({-0.03f, 0.02f, 0.6f});
    page().setLocalEulerAngles({10, 20, 5});
    camera->transform().setLocalPosition({0.01f, 0.02f, -0.05f});
    // Changes the blue of every live pixel from 40 to 200, so even one sample still taken from the
    // live image would differ. The moves above do the same for the matrices: had they kept
    // following the page, the samples would land on other pixels.
    fill(*live, 200);
    frames(10);
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(sampled(points[i]), before[i]) << i;
}

TEST_F(PageCaptureTest, ACaptureGoesToTheTrackerTheStoreAndThePageSnapshotUnderTheFullName) {
    // Set before load(), because build() names the page object from it.
    pageName = "Owl_Unlock";
    engine.services().settings().setInt("dataCount", 7);
    load();
    handOverCameraImage();
    findPage();
    captureNow();
    ASSERT_TRUE(tracker->coloringTextureMeta());
    EXPECT_EQ(tracker->coloringTextureMeta()->uvPints, capture->uvPints());
    EXPECT_EQ(tracker->coloringTexture2D(), capture->saveImageData());
    // The store is asked by the full target name, Unlock ending included, as is the snapshot
    // below; only the gallery names drop it.
    auto kept = ColoringSaveData::GetColoringMetaData("Owl_Unlock");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->savedMeta.renderingViewMatrix, capture->renderingViewMatrix());
    EXPECT_NE(kept->savedTexture, capture->saveImageData());  // its own copy, of the same picture
    EXPECT_EQ(kept->savedTexture->getPixels32(), capture->saveImageData()->getPixels32());

    auto png = FileSystem::readBytes(snapshot());
    ASSERT_TRUE(png);
    auto decoded = DesktopImageCodec().decode(*png, ImageBudget::texture());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value().width, kPictureWidth);
    // The PNG signature: the snapshot holds PNG data although its name ends in .jpg, so a reader
    // has to go by the content.
    EXPECT_EQ((std::vector<uint8_t>(png->begin(), png->begin() + 4)),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));

    capture->SaveTexture();
    wait(0.3);
    // A gallery name is the counter, an underscore, the target name without _Unlock and another
    // underscore: 7 and Owl_Unlock give 7_Owl_. The picture and its mapping file share that stem.
    EXPECT_TRUE(fs::exists(gallery() / "7_Owl_.jpg"));
    EXPECT_TRUE(fs::exists(gallery() / "7_Owl_.json"));
    EXPECT_FALSE(fs::exists(gallery() / "7_Owl_Unlock_.jpg"));
}

TEST_F(PageCaptureTest, TwoGallerySavesAreNumberedNAndNPlusOneAndKeepTheirMatrices) {
    engine.services().settings().setInt("dataCount", 3);
    load();
    handOverCameraImage();
    findPage();
    captureNow();
    for (int i = 0; i < 2; ++i) {
        capture->SaveTexture();
        // Gives each save 18 frames to finish before the next begins or the files are read.
        wait(0.3);
    }
    // The counter holds the next number to use: starting at 3, the saves take 3 and 4 and leave 5.
    EXPECT_EQ(engine.services().settings().getInt("dataCount"), 5);
    EXPECT_TRUE(capture->textSaved->activeSelf());
    for (const std::string& name : {"3_" + pageName + "_", "4_" + pageName + "_"}) {
        auto text = FileSystem::readText((gallery() / (name + ".json")).string());
        ASSERT_TRUE(text) << name;
        auto meta = readMappingFile(*text);
        ASSERT_TRUE(meta) << name;
        EXPECT_EQ(meta.value().uvPints, capture->uvPints());
        EXPECT_EQ(meta.value().renderingProjectMatrix, capture->renderingProjectMatrix());
        auto jpeg = FileSystem::readBytes((gallery() / (name + ".jpg")).string());
        ASSERT_TRUE(jpeg);
        // FF D8 opens every JPEG, so gallery pictures, unlike the page snapshot, really are in the
        // format their ending names.
        EXPECT_EQ((*jpeg)[0], 0xFF);
        EXPECT_EQ((*jpeg)[1], 0xD8);
    }
    // No temporary file may remain beside the finished ones.
    for (const auto& entry : fs::directory_iterator(gallery()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PageCaptureTest, APutBackColouringIsWhatTheNextGallerySaveWrites) {
    load();
    SavedTextureMeta meta;
    // One odd value per matrix, each in a different cell, so matrices swapped with each other or
    // written with rows and columns exchanged would not compare equal.
    meta.uvPints.at(2, 1) = 0.25f;
    meta.renderingViewMatrix.at(0, 3) = -1.5f;
    meta.renderingProjectMatrix.at(3, 2) = 2.0f;
    // 4 by 2 cannot be mistaken for the 64 by 48 camera picture, so the decoded size alone tells
    // which picture was saved.
    auto picture = makeAsset<Texture2D>(4, 2);
    picture->setPixel(1, 1, {9, 8, 7, 255});
    capture->SetDataColoring(meta, picture);
    EXPECT_EQ(material->shaderName(), "dobelSided");  // the material is left alone
    // Putting a colouring back counts as frozen although no capture has run, and that is what
    // gives SaveTexture() something to write.
    EXPECT_TRUE(capture->freezed());
    findPage();
    capture->SaveTexture();
    wait(0.3);
    // The number is 0 because this test never sets dataCount.
    auto text = FileSystem::readText((gallery() / ("0_" + pageName + "_.json")).string());
    ASSERT_TRUE(text);
    auto read = readMappingFile(*text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value().uvPints, meta.uvPints);
    EXPECT_EQ(read.value().renderingViewMatrix, meta.renderingViewMatrix);
    EXPECT_EQ(read.value().renderingProjectMatrix, meta.renderingProjectMatrix);
    auto jpeg = FileSystem::readBytes((gallery() / ("0_" + pageName + "_.jpg")).string());
    ASSERT_TRUE(jpeg);
    auto decoded = DesktopImageCodec().decode(*jpeg, ImageBudget::texture());
    ASSERT_TRUE(decoded);
    // Only the size is compared, since JPEG is lossy and need not return the exact pixel values.
    EXPECT_EQ(decoded.value().width, 4);
    EXPECT_EQ(decoded.value().height, 2);
}

// The two flags in the middle are the conditions to set up, enabled is the expected result, and
// name becomes the ending of the test's name.
struct GalleryButtonCase {
    const char* name;
    bool pictureInGallery;
    bool putBack;
    bool enabled;
};

class GalleryButtonTest : public PageCaptureTest, public ::testing::WithParamInterface<GalleryButtonCase> {};

TEST_P(GalleryButtonTest, IsEnabledOnlyWithAPictureInTheGalleryAndAColouringOnTheModel) {
    const GalleryButtonCase& c = GetParam();
    if (c.pictureInGallery) {
        fs::create_directories(gallery());
        // The content is no picture at all, so in these cases the button answers to the file being
        // there, not to whether it decodes.
        FileSystem::writeText((gallery() / "0_Dog_.jpg").string(), "x");
    }
    load();
    // An all-default mapping with a blank 2 by 2 texture is enough to count as a colouring on the
    // model.
    if (c.putBack) capture->SetDataColoring({}, makeAsset<Texture2D>(2, 2));
    wait(0.2);
    EXPECT_EQ(galleryButton().enabled(), c.enabled);
    // A disabled button is also dimmed, to an alpha of 100 out of 255, so both signs have to
    // change together.
    EXPECT_EQ(galleryButtonAlpha(), c.enabled ? 255 : 100);
}

// All four combinations of the two conditions; just the one with both expects an enabled button.
INSTANTIATE_TEST_SUITE_P(AtSceneStart, GalleryButtonTest,
                         ::testing::Values(GalleryButtonCase{"EmptyGallery", false, false, false},
                                           GalleryButtonCase{"NothingOnTheModel", true, false, false},
                                           GalleryButtonCase{"ColouringButNoPicture", false, true, false},
                                           GalleryButtonCase{"PictureAndColouring", true, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PageCaptureTest, ACaptureBeforeTheCameraImageExistsStopsAndShowsTheModelAsItWas) {
    load();
    // The page is found but no camera texture has been handed over, so the capture has nothing to
    // read.
    findPage();
    capture->GantiMaps();
    wait(6.2);
    EXPECT_TRUE(logged("Render texture is null"));
    // A press with a camera image changes the shader at once; here the material must still have
    // its old shader and no texture after the whole waiting time.
    EXPECT_EQ(material->shaderName(), "dobelSided");
    EXPECT_EQ(material->mainTexture(), nullptr);
    EXPECT_TRUE(pageChild(1).activeSelf());
    EXPECT_TRUE(buttons().activeSelf());
    EXPECT_FALSE(pageChild(3).activeSelf());
    EXPECT_FALSE(capture->saveImageData());
    EXPECT_FALSE(capture->capturing());
    EXPECT_FALSE(fs::exists(snapshot()));
    EXPECT_FALSE(galleryButton().enabled());

    // The texture handed over later makes the next capture work.
    handOverCameraImage();
    // The same component is used again, so the stopped capture must not have left it marked as
    // busy.
    captureNow();
    EXPECT_TRUE(fs::exists(snapshot()));
}

TEST_F(PageCaptureTest, ASecondCaptureWhileOneRunsIsRefused) {
    load();
    handOverCameraImage();
    findPage();
    capture->GantiMaps();
    // Halfway through the first capture. Had this second press started a run of its own, the model
    // would be hidden until about 8.6 seconds instead of returning by 5.65.
    wait(3);
    capture->GantiMaps();
    EXPECT_TRUE(logged("refused"));
    wait(2.7);  // 5.7 s after the first press: one capture, done with its freeze
    EXPECT_TRUE(pageChild(1).activeSelf());
    // Now at 6.7 seconds, past the end of the first capture, so a refused press that had merely
    // been queued would show up as a hidden model or a running capture.
    wait(1);
    EXPECT_TRUE(pageChild(1).activeSelf());
    EXPECT_FALSE(capture->capturing());
    capture->GantiMaps();  // and a later one runs again
    EXPECT_TRUE(capture->capturing());
}

TEST_F(PageCaptureTest, AGallerySaveWithNothingCapturedWritesNothing) {
    engine.services().settings().setInt("dataCount", 2);
    load();
    findPage();
    capture->SaveTexture();
    wait(0.3);
    EXPECT_TRUE(logged("nothing captured"));
    // is_empty() throws for a path that does not exist, so this also requires the gallery folder
    // to be there without any save having succeeded.
    EXPECT_TRUE(fs::is_empty(gallery()));
    // A refused save must not use up a number, or the gallery would have gaps.
    EXPECT_EQ(engine.services().settings().getInt("dataCount"), 2);
    EXPECT_FALSE(capture->textSaved->activeSelf());
}

// Target names that would leave their folder once they are part of a path.
class UnsafeNameTest : public PageCaptureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnsafeNameTest, WritesNoSnapshotAndNoGalleryFiles) {
    // Has to come before load(), which gives the page object this name.
    pageName = GetParam();
    load();
    handOverCameraImage();
    findPage();
    captureNow();
    capture->SaveTexture();
    wait(0.3);
    EXPECT_TRUE(logged("not a file name"));
    EXPECT_TRUE(fs::is_empty(gallery()));
    // Walks the whole data directory, not just the gallery: ../Escape joined to TexData would end
    // up as Escape.jpg one level higher, which is still inside this walk.
    for (const auto& entry : fs::recursive_directory_iterator(data))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
    EXPECT_EQ(engine.services().settings().getInt("dataCount"), 0);
}

// The cases are named by index because test names may not contain the dots and slashes of these
// values.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest, ::testing::Values("../Escape", "Gallery/..", ".."),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

}  // namespace
}  // namespace brindle
