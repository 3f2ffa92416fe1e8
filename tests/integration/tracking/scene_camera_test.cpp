// The scene camera through the real engine: no camera in a scene without image targets, the
// camera opening while a scene with targets loads, closing when the scene left for has none, and
// what it says over the scenes.
#include "desktop/bindings/tracking/scene_camera.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/log.hpp"
#include "platform/image_target.hpp"
#include "platform/scene.hpp"
#include "vision/testing/procedural_targets.hpp"

namespace brindle::tracking {
namespace {

// One card, as the content build lays it out.
const std::filesystem::path& contentFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "SceneCameraAssets";
        std::filesystem::create_directories(root / "cards");
        cv::Mat bgr;
        cv::cvtColor(vision::testing::makeCardPicture(41), bgr, cv::COLOR_RGB2BGR);
        cv::imwrite((root / "cards/00_alpha.png").string(), bgr);
        std::ofstream(root / "content.json") << R"({"characters": [
            {"index": 0, "name": "Alpha", "card": "cards/00_alpha.png", "card_width_m": 0.063}]})";
        return root;
    }();
    return folder;
}

class SceneCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink = setLogSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        engine.scenes().setBuildList({"chooser", "cards"});
        engine.scenes().setBuilder([](Scene& s) {
            GameObject& cam = s.createObject("Main Camera");
            cam.setTag(kMainCameraTag);
            cam.addComponent<Camera>();
            if (s.name() == "cards") s.createObject("Card_Alpha").addComponent<ImageTargetBehaviour>();
            return true;
        });
    }
    void TearDown() override {
        camera.reset();
        setLogSink(std::move(previousSink));
    }

    void make(const std::string& option, bool reportNoCamera = false) {
        SceneCameraOptions o;
        o.tracking.camera = option;
        o.tracking.streamingAssets = contentFolder();
        o.tracking.virtualWidth = 320;
        o.tracking.virtualHeight = 240;
        o.sceneHasTargets = [](const std::string& scene) { return scene == "cards"; };
        o.reportNoCamera = reportNoCamera;
        camera = std::make_unique<SceneCamera>(engine, std::move(o));
    }
    void step() { engine.step(1.0 / 60); }
    // Steps until the session shows a picture; the worker thread opens the camera meanwhile.
    bool stepUntilPicture() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            step();
            if (camera->session() && camera->session()->drawnFrame().picture >= 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    Engine engine;
    LogSink previousSink;
    std::vector<std::string> logLines;
    std::unique_ptr<SceneCamera> camera;
};

TEST_F(SceneCameraTest, OpensWhileTheSceneWithTargetsLoadsAndClosesInTheSceneWithout) {
    make("virtual:card");
    ASSERT_TRUE(engine.scenes().loadNow("chooser"));
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(camera->session(), nullptr);
    EXPECT_FALSE(camera->opening());
    EXPECT_FALSE(logged("camera: opening"));

    // Asked for in a frame (a press of Play): the camera opens in that frame, before the load.
    engine.scenes().requestLoad("cards");
    step();
    EXPECT_TRUE(logged("camera: opening 'virtual:card' for the scene 'cards'"));
    ASSERT_NE(camera->session(), nullptr);
    ASSERT_TRUE(stepUntilPicture()) << camera->session()->error();
    EXPECT_TRUE(logged("camera: first picture"));

    engine.scenes().requestLoad("chooser");
    step();
    EXPECT_EQ(camera->session(), nullptr);
    EXPECT_EQ(camera->status(), CameraStatus::Quiet);
}

TEST_F(SceneCameraTest, AStartingSceneWithTargetsGetsItsCameraToo) {
    make("virtual:card");
    camera->openFor("cards");
    EXPECT_TRUE(camera->opening());
    ASSERT_TRUE(engine.scenes().loadNow("cards"));
    ASSERT_TRUE(stepUntilPicture());
    EXPECT_FALSE(camera->opening());
}

// What is said over each scene when there is no camera, as asked and as scripted runs have it.
struct NoCameraCase {
    const char* name;
    bool reportNoCamera;
    CameraStatus inCards;
};

class SceneCameraNoCamera : public SceneCameraTest, public ::testing::WithParamInterface<NoCameraCase> {};

TEST_P(SceneCameraNoCamera, SaysSoOnlyOverTheSceneWithTargetsAndOnlyWhenAsked) {
    make("none", GetParam().reportNoCamera);
    ASSERT_TRUE(engine.scenes().loadNow("chooser"));
    step();
    EXPECT_EQ(camera->status(), CameraStatus::Quiet);
    engine.scenes().requestLoad("cards");
    step();
    step();
    EXPECT_EQ(camera->session(), nullptr);
    EXPECT_EQ(camera->status(), GetParam().inCards);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneCameraNoCamera,
                         ::testing::Values(NoCameraCase{"Asked", true, CameraStatus::NoCamera},
                                           NoCameraCase{"Scripted", false, CameraStatus::Quiet}),
                         [](const ::testing::TestParamInfo<NoCameraCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
}  // namespace brindle::tracking
