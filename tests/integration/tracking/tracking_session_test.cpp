// The tracking session on small virtual-desk sequences, through the real engine, in lockstep (one
// camera frame per engine frame) so every run is the same.
#include "desktop/bindings/tracking/tracking_session.hpp"

#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/log.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/drawing_rule.hpp"
#include "desktop/bindings/tracking/target_placement.hpp"
#include "desktop/bindings/tracking/vision_pose.hpp"
#include "platform/camera_image.hpp"
#include "platform/camera_region_capture.hpp"
#include "platform/image_target.hpp"
#include "platform/scene.hpp"
#include "vision/testing/procedural_targets.hpp"

namespace brindle::tracking {
namespace {

// Runs a tracking session against a scene with one tracked card and checks what reaches that
// scene: found and lost events, the card's placement, when its content is drawn, the camera
// texture and the error log. The fixture loads the scene first, and its builder fills the raw
// pointers the tests use; only then does a test start a session and advance it, mostly through
// step(), which also numbers the frames written into the event list. Accuracy is judged in screen
// pixels, by projecting the placed card through the engine camera and comparing it with image
// corners mapped through the session's framing. Camera picture and screen start at the same size,
// which keeps the two sides of that comparison in one unit.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The procedural pictures are RGB while cv::imwrite expects BGR, hence the conversion. A failed
// ASSERT_TRUE leaves only this helper: the test is marked as failed, but the caller carries on.
void writePicture(const std::filesystem::path& path, const cv::Mat& rgb) {
    std::filesystem::create_directories(path.parent_path());
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    ASSERT_TRUE(cv::imwrite(path.string(), bgr));
}

// A StreamingAssets folder with two cards and one page, as the content build lays it out.
const std::filesystem::path& contentFolder() {
    // The static is initialised by the first call, so the pictures are drawn and written once per
    // process and later tests read the same folder.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "StreamingAssets";
        writePicture(root / "cards/00_alpha.png", vision::testing::makeCardPicture(31));
        writePicture(root / "cards/01_beta.png", vision::testing::makeCardPicture(32));
        // The line art is kept in a variable because the coloured version must be made from the
        // very same page.
        const cv::Mat page = vision::testing::makeLineArtPage(33);
        writePicture(root / "pages/00_alpha.png", page);
        writePicture(root / "pages/coloured/00_alpha.png", vision::testing::colourInPage(page, 34));
        // The stream is a temporary, closed at the end of this statement, so the JSON is complete
        // on disk before the folder is handed out. Beta has no page entries, which puts a
        // character with only a card into the content as well.
        std::ofstream(root / "content.json") << R"({"characters": [
            {"index": 0, "name": "Alpha", "card": "cards/00_alpha.png", "card_width_m": 0.063,
             "page": "pages/00_alpha.png", "page_width_m": 0.21, "coloured_page": "pages/coloured/00_alpha.png"},
            {"index": 1, "name": "Beta", "card": "cards/01_beta.png", "card_width_m": 0.063}]})";
        return root;
    }();
    return folder;
}

class TrackingSessionTest : public ::testing::Test {
  protected:
    // The log sink is swapped before the scene loads, so lines logged during loading are captured
    // too. The builder runs inside loadNow, so the camera, capture, card and renderer pointers are
    // set once SetUp has succeeded.
    void SetUp() override {
        previousSink = setLogSink([this](LogLevel level, std::string_view line) {
            // Only lines of level Error get the prefix; the bad-option tests rely on it to tell an
            // error from an ordinary line with the same text.
            logLines.emplace_back((level == LogLevel::Error ? "error: " : "") + std::string(line));
        });
        engine.screen().width = kWidth;
        engine.screen().height = kHeight;
        engine.scenes().setBuildList({"s"});
        engine.scenes().setBuilder([this](Scene& s) {
            GameObject& cam = s.createObject("ARCamera");
            cam.setTag(kMainCameraTag);
            camera = &cam.addComponent<Camera>();
            camera->setNearClipPlane(0.01f);
            capture = &cam.addComponent<CameraRegionCapture>();
            card = &s.createObject("Card_Alpha").addComponent<ImageTargetBehaviour>();
            // The number is the value of frame while the engine is still stepping, before step()
            // raises it. An event in the very first step therefore reads found@0, although the
            // test sees frame == 1 once that step returns.
            card->onTargetFound.addListener([this] { events.push_back("found@" + std::to_string(frame)); });
            card->onTargetLost.addListener([this] { events.push_back("lost@" + std::to_string(frame)); });
            renderer = &s.createObject("CameraImage").addComponent<CameraImageRenderer>();
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("s"));
    }
    // The session goes first, while the engine and the capturing sink still exist. The sink holds
    // a pointer to this fixture, so the previous one must be back before the fixture is destroyed.
    void TearDown() override {
        session.reset();
        setLogSink(std::move(previousSink));
    }

    // Lockstep is the default here because the tests name exact frame numbers; a test that wants
    // the free-running tracker thread switches it off afterwards.
    static TrackingOptions optionsFor(const std::string& option) {
        TrackingOptions options;
        options.camera = option;
        options.streamingAssets = contentFolder();
        options.virtualWidth = kWidth;
        options.virtualHeight = kHeight;
        options.lockstep = true;
        return options;
    }
    void start(const std::string& option) { session = startTracking(engine, optionsFor(option)); }
    void step() {
        engine.step(1.0 / 30);
        ++frame;
    }
    // Gives targets().size() when there is no such target, so a caller that may run before the
    // targets are known must check the range before indexing.
    std::size_t alphaIndex() const {
        const auto& targets = session->targets();
        const auto it = std::find_if(targets.begin(), targets.end(),
                                     [](const vision::TargetState& t) { return t.name == "Card_Alpha"; });
        return static_cast<std::size_t>(it - targets.begin());
    }
    // Where the target's corners (top-left, top-right, bottom-right, bottom-left of the picture)
    // land on the screen, through the engine camera.
    std::array<Vec2, 4> projectedCorners(const Transform& target) const {
        // In the target's own space the picture is 1 wide and 1 / aspect high, aspect being width
        // over height. For a card of 630 by 880 that makes h = 0.5 / 0.716 = 0.698; at a scale of
        // 0.063 the card is 0.063 wide and about 0.088 high.
        const float h = 0.5f / card->aspectRatio();
        std::array<Vec2, 4> out;
        const Vec3 local[4] = {{-0.5f, h, 0}, {0.5f, h, 0}, {0.5f, -h, 0}, {-0.5f, -h, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 s = camera->worldToScreenPoint(target.transformPoint(local[i]));
            out[static_cast<std::size_t>(i)] = {s.x, s.y};
        }
        return out;
    }
    // The largest screen distance between the projected corners and image corners.
    double cornerError(const vision::Corners& image, const Transform* target = nullptr) const {
        // Without a target the card's own transform is measured. Another transform is still given
        // the card's aspect ratio, since projectedCorners reads it from the card.
        const auto projected = projectedCorners(target ? *target : card->transform());
        double worst = 0.0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The viewport point is a fraction of the screen, so it is scaled to pixels to match
            // worldToScreenPoint. The constants stand for the screen size, so the result holds
            // only while the screen is still kWidth by kHeight.
            const Vec2 v = session->framing().viewportPointOf(image[i].x, image[i].y);
            worst = std::max(
                worst, static_cast<double>((Vec2{v.x * kWidth, v.y * kHeight} - projected[i]).length()));
        }
        return worst;
    }

    Engine engine;
    LogSink previousSink;
    std::vector<std::string> logLines;
    // These four point into the loaded scene, which owns the objects; they are valid only as long
    // as that scene stays loaded.
    Camera* camera = nullptr;
    CameraRegionCapture* capture = nullptr;
    ImageTargetBehaviour* card = nullptr;
    CameraImageRenderer* renderer = nullptr;
    std::unique_ptr<TrackingSession> session;
    std::vector<std::string> events;
    int frame = 0;
};

TEST_F(TrackingSessionTest, FindsACardAfterItEntersAndLosesItAfterItLeavesOnceEach) {
    start("virtual:card");
    ASSERT_EQ(session->state(), TrackingSession::State::Running) << session->error();
    std::vector<double> restingErrors;
    int firstFullyVisible = -1;
    for (int i = 0; i < 150; ++i) {
        step();
        const auto& truth = session->groundTruth();
        const auto it = std::find_if(truth.begin(), truth.end(),
                                     [](const vision::TargetTruth& t) { return t.name == "Card_Alpha"; });
        ASSERT_NE(it, truth.end());
        // Taken after step() has raised frame, so this count starts at 1, whereas the numbers in
        // the event list start at 0.
        if (it->visibility == vision::Visibility::FullyVisible && firstFullyVisible < 0)
            firstFullyVisible = frame;
        if (frame == 80) {
            // Resting in the middle of the view: the placed card covers the picture the tracker sees.
            ASSERT_TRUE(card->isTracked());
            EXPECT_NEAR(card->aspectRatio(), 630.0 / 880.0, 1e-4);
            EXPECT_NEAR(card->transform().lossyScale().x, 0.063f, 1e-6f);
            // The conversion itself is exact: a target placed at the true pose covers the true corners.
            Transform& probe = GameObject::create("Probe").transform();
            // The probe takes the true pose instead of the tracker's, which separates errors of
            // the conversion from errors of tracking: 0.02 px is allowed here, against several
            // pixels for the tracked card below.
            placeTarget(probe, camera->transform(), engineCameraPose(it->pose), 0.063f);
            EXPECT_LT(cornerError(it->corners, &probe), 0.02);
        }
        // Frames where the card is only partly in view are not measured, as the limits below are
        // meant for a card seen whole.
        if (card->isTracked() && it->visibility == vision::Visibility::FullyVisible) {
            // Against the tracker's own corners (what it solved the pose from) and the ground truth.
            const double solved = cornerError(session->targets()[alphaIndex()].corners);
            const double error = cornerError(it->corners);
            EXPECT_LT(solved, 3.0) << "frame " << frame;
            EXPECT_LT(error, 6.0) << "frame " << frame;
            // Both ends count, so the window holds 51 frames. An error is stored only when the
            // card is tracked and fully visible, so finding 51 of them after the loop proves there
            // was no gap.
            if (frame >= 50 && frame <= 100) {
                EXPECT_LT(solved, 1.0) << "frame " << frame;
                restingErrors.push_back(error);
            }
        }
    }
    // Fatal on purpose: the lines below index both events and would read past the end of a shorter
    // list.
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    const int foundAt = std::stoi(events[0].substr(6));
    const int lostAt = std::stoi(events[1].substr(5));
    EXPECT_EQ(events[0].substr(0, 6), "found@");
    // The two numbers count differently. If the card is first whole after step 20, found@23 is the
    // latest allowed, and that event is fired during step 24, four steps later.
    EXPECT_LE(foundAt, firstFullyVisible + 3);
    EXPECT_EQ(events[1].substr(0, 5), "lost@");
    EXPECT_GT(lostAt, 105) << "lost while still in view";
    ASSERT_EQ(restingErrors.size(), 51u) << "tracked all the time the card rested";
    EXPECT_LT(*std::max_element(restingErrors.begin(), restingErrors.end()), 2.0)
        << "corner error against the ground truth while the card rests";
}

TEST_F(TrackingSessionTest, KeepsTheCardFoundWhileAHandBrieflyCoversIt) {
    start("virtual:hand");
    ASSERT_EQ(session->state(), TrackingSession::State::Running) << session->error();
    bool covered = false;
    for (int i = 0; i < 90; ++i) {
        step();
        const auto& truth = session->groundTruth();
        // Cover counts only in frames 26 to 39, so a hand that passes at another time does not
        // satisfy the check after the loop.
        covered = covered || (frame > 25 && frame < 40 && truth[0].visibleFraction < 0.2);
        // By now the hand has passed. One event means found and nothing since; a lost and found
        // pair would make it three.
        if (frame == 60) {
            EXPECT_EQ(events.size(), 1u) << "flickered: " << ::testing::PrintToString(events);
        }
    }
    EXPECT_TRUE(covered) << "the hand never hid the card";
    ASSERT_EQ(events.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].substr(0, 6), "found@");
    EXPECT_EQ(events[1].substr(0, 5), "lost@");
}

TEST_F(TrackingSessionTest, HidesTheCoveredCardsContentWithinThreeFramesWhileItStaysFound) {
    start("virtual:hand");
    ASSERT_EQ(session->state(), TrackingSession::State::Running) << session->error();
    int coveredInARow = 0, hiddenWhileFound = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        const bool covered = session->groundTruth()[0].visibleFraction < 0.05;
        // The run restarts at the first frame that shows 5 % of the card or more, so only an
        // unbroken cover can exceed the limit.
        coveredInARow = covered ? coveredInARow + 1 : 0;
        const bool drawn = session->drawnFrame().drawn[alphaIndex()];
        // The first kMaxPredictedFrames covered frames are left unchecked, since content may still
        // be drawn at a predicted pose; from the next one on it must be hidden.
        if (coveredInARow > kMaxPredictedFrames) {
            EXPECT_FALSE(drawn) << "frame " << frame << ": drawn at a pose predicted for too long";
            // Counts the frames past the limit in which the card still reports as tracked. Without
            // at least one, the check above might never have run and the test would prove nothing.
            hiddenWhileFound += card->isTracked() ? 1 : 0;
        }
        // One frame before the cover and one after it: the content has to come back, not merely
        // disappear.
        if (frame == 20 || frame == 50) {
            EXPECT_TRUE(drawn) << "frame " << frame << ": the card is in view";
        }
    }
    EXPECT_GT(hiddenWhileFound, 0) << "the hand never covered the card for long";
    EXPECT_EQ(events.size(), 1u) << "hidden, not lost: " << ::testing::PrintToString(events);
}

TEST_F(TrackingSessionTest, ShowsEachPictureWithThePosesOfThatPictureOnly) {
    // The tracker thread delivers frames at the camera's pace while the engine draws faster: each
    // engine frame must pair the picture with the poses found in that same picture.
    TrackingOptions options = optionsFor("virtual:card");
    options.lockstep = false;
    session = startTracking(engine, std::move(options));
    std::int64_t pictures = 0, drawnWithPicture = 0, lastPicture = -1;
    // Ends at picture 75, or after 2000 rounds of at least 2 ms each, so a stalled tracker fails
    // the counts below instead of hanging the test.
    for (int i = 0; i < 2000 && session->drawnFrame().picture < 75; ++i) {
        engine.step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const DrawnFrame& drawn = session->drawnFrame();
        // Both numbers start at -1, meaning no picture yet, so the wait for the first picture is
        // not counted.
        if (drawn.picture != lastPicture) ++pictures;
        lastPicture = drawn.picture;
        const std::size_t alpha = alphaIndex();
        // The order matters: alpha may equal the size of the list, so the range is checked before
        // the element is read.
        if (drawn.picture < 0 || alpha >= drawn.drawn.size() || !drawn.drawn[alpha]) continue;
        ASSERT_EQ(drawn.placement[alpha], drawn.picture) << "a pose shown with another frame's picture";
        ASSERT_TRUE(card->isTracked());
        ++drawnWithPicture;
    }
    // The limit is well below 75 because pictures can pass unseen between two engine frames.
    EXPECT_GT(pictures, 40) << "the engine saw the camera's frames come in";
    EXPECT_GT(drawnWithPicture, 20) << "the card was drawn while it rested";
}

TEST_F(TrackingSessionTest, HandsTheCameraTextureToRenderersTheCaptureAndTheCallback) {
    std::vector<std::pair<Camera*, std::shared_ptr<RenderTexture>>> handed;
    // Requested before the session exists, so this also checks that a request made early is
    // answered once the texture is there.
    renderer->requestTargetTexture(
        [&](Camera& cam, std::shared_ptr<RenderTexture> tex) { handed.emplace_back(&cam, std::move(tex)); });
    int callbacks = 0;
    TrackingOptions options = optionsFor("virtual:card");
    options.onCameraTexture = [&](Camera&, const std::shared_ptr<RenderTexture>&) { ++callbacks; };
    session = startTracking(engine, std::move(options));
    step();
    step();
    step();
    ASSERT_EQ(handed.size(), 1u) << "one texture, handed over once";
    EXPECT_EQ(handed[0].first, camera);
    EXPECT_EQ(handed[0].second->width(), kWidth);
    EXPECT_EQ(handed[0].second->height(), kHeight);
    // Shared pointers are compared, so capture, material and renderer must hold the same texture
    // object, not equal copies.
    EXPECT_EQ(capture->cameraTexture(), handed[0].second);
    EXPECT_EQ(capture->backgroundMaterial()->mainTexture(), handed[0].second);
    EXPECT_EQ(callbacks, 1);
    // The index starts at 0, so three steps end at 2.
    EXPECT_EQ(session->frameIndex(), 2);
    // The AR camera's projection comes from the intrinsics: 60 degrees across the frame's width.
    EXPECT_NEAR(camera->projectionMatrix().at(0, 0), 1.0f / std::tan(30.0f * kDegToRad), 1e-3f);
}

TEST_F(TrackingSessionTest, TurnsTheCameraTextureOnlyWhenTheCaptureRebuildsIt) {
    start("virtual:card");
    step();
    const auto upright = session->cameraTexture();
    ASSERT_TRUE(upright);
    // A copy, so the comparison at the end uses the pixels of this first step whatever later steps
    // write into the texture.
    const std::vector<Color32> uprightPixels(upright->memoryPixels().begin(), upright->memoryPixels().end());

    capture->flipX = true;  // written as the orientation component does, no rebuild yet
    step();
    // The framing follows the flag at the next step, but the texture object has to stay the same
    // one until a rebuild is asked for.
    EXPECT_EQ(session->cameraTexture(), upright);
    EXPECT_EQ(session->framing().orientation(), (CameraOrientation{false, true, false}));

    capture->flipY = false;
    capture->rotate90 = true;
    // The screen turns to portrait together with the capture, and the new texture is expected in
    // the same swapped size, 240 by 320.
    engine.screen().width = kHeight;
    engine.screen().height = kWidth;
    const RoutineHandle rebuilding = capture->startRoutine(capture->rebuildTextures());
    ASSERT_TRUE(rebuilding);
    step();
    const auto turned = session->cameraTexture();
    ASSERT_NE(turned, upright) << "a rebuild makes a new texture";
    EXPECT_EQ(turned->width(), kHeight);
    EXPECT_EQ(turned->height(), kWidth);
    EXPECT_EQ(capture->cameraTexture(), turned);
    EXPECT_EQ(renderer->texture(), turned);
    EXPECT_FALSE(capture->rebuildPending());
    EXPECT_EQ(session->framing().orientation(), (CameraOrientation{true, false, true}));
    step();
    // Checked one step later than the texture itself, which leaves the routine a further frame in
    // which to end.
    EXPECT_EQ(engine.routines().size(), 0u) << "the rebuild routine has finished";
    EXPECT_EQ(session->cameraTexture(), turned);
    // The upright texel (x, y) showed camera pixel (x, 239 - y); the turned texel (x, y) shows camera
    // pixel (319 - y, x), so it matches upright texel (319 - y, 239 - x). Frames differ only by
    // sensor noise while the desk is still empty.
    const auto turnedPixels = turned->memoryPixels();
    // Walks the turned texture, which is kHeight wide and kWidth high, so its row length is
    // kHeight while the upright one keeps kWidth. The mapping gives the upright texel for each
    // turned one, and only the green channel is compared.
    const auto meanDifference = [&](auto uprightTexelOf) {
        double sum = 0.0;
        for (int y = 0; y < kWidth; ++y)
            for (int x = 0; x < kHeight; ++x) {
                const auto [ux, uy] = uprightTexelOf(x, y);
                const Color32 a = turnedPixels[static_cast<std::size_t>(y * kHeight + x)];
                const Color32 b = uprightPixels[static_cast<std::size_t>(uy * kWidth + ux)];
                sum += std::abs(int(a.g) - int(b.g));
            }
        return sum / (kWidth * kHeight);
    };
    // Turned texel (0, 0) maps to upright (319, 239), the opposite corner.
    const double turnedRight = meanDifference([](int x, int y) {
        return std::pair{kWidth - 1 - y, kHeight - 1 - x};
    });
    // The counter-check: here (0, 0) maps to (0, 0), a turn with the wrong handedness. It has to
    // fit at least twice as badly, so a picture too even to tell the two apart cannot pass.
    const double mirrored = meanDifference([](int x, int y) { return std::pair{y, x}; });
    EXPECT_LT(turnedRight, 4.0);
    EXPECT_GT(mirrored, 2.0 * turnedRight);
}

// A camera option that cannot be opened, and the text its error line must contain so that a user
// can see what was wrong.
struct BadOption {
    std::string option;
    std::string mentions;
};

// Inherits the whole fixture, so each option gets a fresh engine, scene and log.
class BadCameraOptionTest : public TrackingSessionTest, public ::testing::WithParamInterface<BadOption> {};

// startTracking still returns a session for a bad option; it is in the Failed state, and the
// engine must step on with the card untracked and no texture handed to the renderer.
TEST_P(BadCameraOptionTest, IsLoggedAndTheSceneRunsOnWithoutTracking) {
    start(GetParam().option);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(session->state(), TrackingSession::State::Failed);
    EXPECT_FALSE(card->isTracked());
    EXPECT_EQ(renderer->texture(), nullptr);
    const bool logged = std::any_of(logLines.begin(), logLines.end(), [&](const std::string& line) {
        // The first part of the prefix comes from the sink in SetUp, so a line logged at a lower
        // level does not count.
        return line.starts_with("error: tracking:") && line.find(GetParam().mentions) != std::string::npos;
    });
    EXPECT_TRUE(logged) << ::testing::PrintToString(logLines);
}

INSTANTIATE_TEST_SUITE_P(Options, BadCameraOptionTest,
                         ::testing::Values(BadOption{"webcam", "'webcam'"},
                                           BadOption{"device:first", "device:N"},
                                           BadOption{"virtual:moon", "moon"},
                                           BadOption{"folder:/nonexistent/frames", "/nonexistent/frames"},
                                           BadOption{"file:/nonexistent/clip.mp4", "/nonexistent/clip.mp4"}),
                         [](const ::testing::TestParamInfo<BadOption>& param) {
                             // Test names must be stable from run to run: letters and digits only.
                             std::string name;
                             // For example, virtual:moon becomes virtual_moon. The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char c : param.param.option)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace brindle::tracking
