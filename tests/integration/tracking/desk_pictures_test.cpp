// The virtual desk's pictures read while it runs: the desk draws exactly the frames it draws when
// it is given every picture first, and each picture has the size the content keeps it at.
#include "desktop/bindings/tracking/desk_pictures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "desktop/bindings/tracking/desk_sequences.hpp"
#include "vision/testing/procedural_targets.hpp"

namespace brindle::tracking {
namespace {

namespace fs = std::filesystem;

void writePicture(const fs::path& path, const cv::Mat& rgb) {
    fs::create_directories(path.parent_path());
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    ASSERT_TRUE(cv::imwrite(path.string(), bgr));
}

// Two characters; the pages are larger than the desk keeps them, at sizes whose kept size rounds
// (1500 x 2121 and 2121 x 1499 scale to 724.14 x 1024 and 1024 x 723.7).
fs::path makeContent() {
    const fs::path root = fs::path(::testing::TempDir()) / "desk_pictures";
    fs::remove_all(root);
    writePicture(root / "cards/00_alpha.png", vision::testing::makeCardPicture(3));
    writePicture(root / "cards/01_beta.png", vision::testing::makeCardPicture(4));
    writePicture(root / "pages/00_alpha.png", vision::testing::makeLineArtPage(5, {1500, 2121}));
    writePicture(root / "pages/01_beta.png", vision::testing::makeLineArtPage(6, {2121, 1499}));
    std::ofstream(root / "content.json") << R"({"characters": [
        {"name": "Alpha", "card": "cards/00_alpha.png", "card_width_m": 0.063,
         "page": "pages/00_alpha.png", "page_width_m": 0.21},
        {"name": "Beta", "card": "cards/01_beta.png", "card_width_m": 0.063,
         "page": "pages/01_beta.png", "page_width_m": 0.297}]})";
    return root;
}

TEST(DeskPictures, TheDeskDrawsTheSameFramesAsWithEveryPictureReadFirst) {
    const fs::path root = makeContent();
    const PictureSelection selection = deskSequencePictures(DeskSequence::Tour);
    auto eager = loadContentTargets(root, selection);
    ASSERT_TRUE(eager) << eager.error().message;
    auto later = DeskPictures::start(root, selection);
    ASSERT_TRUE(later) << later.error().message;

    const std::vector<vision::PrintedTarget> a = eager.value().printed();
    const std::vector<vision::PrintedTarget> b = later.value()->targets().printed();
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].name, a[i].name);
        EXPECT_EQ(b[i].rgb.size(), a[i].rgb.size()) << a[i].name;
    }

    auto first = makeDeskSequence(DeskSequence::Tour, eager.value(), {320, 240});
    auto second = makeDeskSequence(DeskSequence::Tour, later.value()->targets(), {320, 240});
    ASSERT_TRUE(first && second);
    for (const vision::PrintedTarget& target : second.value().targets)
        second.value().picturesReady.push_back(later.value()->readyOf(target.rgb));
    vision::VirtualDesk given(first.value()), read(second.value());
    ASSERT_TRUE(given.open());
    ASSERT_TRUE(read.open());
    // Each of the four slots while its picture rests in view, the last first.
    for (const std::int64_t frame : {480, 345, 210, 75}) {
        vision::CameraFrame x, y;
        given.renderFrame(frame, x);
        read.renderFrame(frame, y);
        EXPECT_EQ(cv::norm(x.rgb, y.rgb, cv::NORM_INF), 0.0) << "frame " << frame;
    }
}

TEST(DeskPictures, AMissingPictureFailsTheStart) {
    const fs::path root = makeContent();
    fs::remove(root / "pages/01_beta.png");
    auto started = DeskPictures::start(root, {});
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().message.find("01_beta.png"), std::string::npos) << started.error().message;
}

}  // namespace
}  // namespace brindle::tracking
