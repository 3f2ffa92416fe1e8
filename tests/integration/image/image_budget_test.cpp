// Pictures from outside against the image policy: sizes refused from the header for every use,
// cut-off files refused, camera folders that skip what the tracker cannot take, and the real
// content still decoding for every use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "base/log.hpp"
#include "crafted_images.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "vision/image_file.hpp"
#include "vision/image_folder_source.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Noise over a gradient keeps the encoded files from shrinking to almost nothing, so there is real
// data to cut. The fixed seed gives the same picture on each run.
Image noisyGradient(int w, int h) {
    Image img{w, h, 3, {}};
    unsigned state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // A linear congruential step; unsigned overflow simply wraps. The top four bits
                // add 0..15, since the low bits of such a generator repeat after short periods.
                // The cast to a byte wraps too, so large pictures show repeating ramps.
                state = state * 1103515245u + 12345u;
                img.pixels.push_back(
                    static_cast<uint8_t>(x + y * 2 + c * 40 + static_cast<int>(state >> 28)));
            }
    return img;
}

// A JPEG whose frame header says width x height, over the scan of a small picture.
Bytes jpegClaimingSize(int width, int height) {
    DesktopImageCodec codec;
    Bytes jpeg = codec.encodeJpeg(noisyGradient(64, 64));
    // Starts after the two-byte start marker and stops while the eight bytes after the match can
    // still be indexed.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // A baseline frame header is FF C0, two length bytes and one precision byte, then
            // height before width, each with its high byte first. 20000 is 0x4E20, so 4E and 20
            // are written.
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    // Without a baseline header the bytes return unchanged, with the true 64 x 64, and the test
    // that expects a refusal then fails.
    return jpeg;
}

// Makes missing parent folders, replaces an existing file and returns the path, so a write can be
// nested inside the read that follows it.
fs::path writeFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // caller opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

fs::path writePicture(const fs::path& path, int w, int h) {
    cv::Mat bgr(h, w, CV_8UC3, cv::Scalar(40, 120, 200));
    cv::randu(bgr, cv::Scalar::all(0), cv::Scalar::all(255));
    EXPECT_TRUE(cv::imwrite(path.string(), bgr));
    return path;
}

// Collects the error lines logged while it lives.
class LoggedErrors {
  public:
    // The sink is installed while previous_ is being initialised. lines_ is declared before it and
    // so already exists when the first line arrives; swapping the two members would break that.
    LoggedErrors()
        : previous_(setLogSink([this](LogLevel level, std::string_view line) {
              if (level == LogLevel::Error) lines_ += std::string(line) + "\n";
          })) {}
    // Puts the old sink back, because the installed one holds `this` and must not outlive the
    // object.
    ~LoggedErrors() { setLogSink(std::move(previous_)); }
    const std::string& lines() const { return lines_; }

  private:
    std::string lines_;
    LogSink previous_;
};

TEST(ImageBudget, AdmitsUpToItsPixelsAndSidesAndNothingEmpty) {
    struct Case {
        ImageBudget budget;
        std::int64_t width, height;
        bool admitted;
    };
    const ImageBudget texture = ImageBudget::texture();
    // The texture rows sit on the limits: 4096 x 4096 and 16384 x 1024 are both 16777216 pixels
    // and pass, one more column is 16781312 and fails, and 16385 x 1 has few pixels but too long a
    // side. The largest admitted page, 4960 x 7016, is 34.8 million pixels, over the texture
    // limit, so the budgets must differ by use.
    const Case cases[] = {
        {texture, 4096, 4096, true},
        {texture, 4097, 4096, false},
        {texture, 16384, 1024, true},
        {texture, 16385, 1, false},
        {texture, 0, 10, false},
        {texture, 10, -1, false},
        {ImageBudget::cameraFrame(), 3840, 2160, true},
        {ImageBudget::cameraFrame(), 20000, 20000, false},
        {ImageBudget::pagePicture(), 4960, 7016, true},
        {ImageBudget::pagePicture(), 20000, 20000, false},
    };
    for (const Case& c : cases) {
        const Status<> fits = c.budget.admit(c.width, c.height);
        EXPECT_EQ(fits.ok(), c.admitted) << c.budget.use << " " << c.width << "x" << c.height;
    }
}

// The header alone decides: these files are a few hundred bytes, and decoding them as they claim
// would take 1.2 GB of pixels.
TEST(ImageBudget, AHugePictureIsRefusedFromItsHeaderForEveryUse) {
    DesktopImageCodec codec;
    const fs::path folder = fs::path(::testing::TempDir()) / "huge";
    const struct {
        const char* name;
        Bytes bytes;
    } pictures[] = {{"huge.png", testing::pngClaimingSize(20000, 20000)},
                    {"huge.jpg", jpegClaimingSize(20000, 20000)}};
    // Three uses by two formats, and each pair goes through both readers: the codec on bytes in
    // memory and the file reader on disk.
    for (const ImageBudget& budget :
         {ImageBudget::cameraFrame(), ImageBudget::texture(), ImageBudget::pagePicture()})
        for (const auto& picture : pictures) {
            SCOPED_TRACE(std::string(picture.name) + " as a " + budget.use);
            const Result<Image> decoded = codec.decode(picture.bytes, budget);
            ASSERT_FALSE(decoded);
            // The pixel data does not match the claimed size and would fail to decode anyway.
            // Finding the size in the message proves that the header check refused it.
            EXPECT_NE(decoded.error().message.find("20000x20000 is over the"), std::string::npos)
                << decoded.error().message;
            const Result<cv::Mat> read =
                vision::readImageFile(writeFile(folder / picture.name, picture.bytes), budget);
            ASSERT_FALSE(read);
            EXPECT_NE(read.error().message.find("20000x20000 is over the"), std::string::npos)
                << read.error().message;
        }
}

TEST(ImageCodec, CutOffPicturesAreRefused) {
    DesktopImageCodec codec;
    const Bytes jpeg = codec.encodeJpeg(noisyGradient(200, 150), 90);
    const Bytes png = codec.encodePng(noisyGradient(200, 150));
    const auto cut = [](const Bytes& bytes, std::size_t keep) {
        return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(keep));
    };
    // The small cuts remove only the ending: a JPEG closes with the two-byte marker FF D9, and a
    // PNG's IEND chunk is 12 bytes, four each for length, type and checksum with no data. All the
    // pixels are still there, so a reader that only checks whether it got pixels would accept
    // them.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"JPEG cut in its scan", cut(jpeg, jpeg.size() * 3 / 5)},
        {"JPEG without its end marker", cut(jpeg, jpeg.size() - 2)},
        {"PNG cut in its image data", cut(png, png.size() * 3 / 5)},
        {"PNG without its IEND chunk", cut(png, png.size() - 12)},
    };
    // The whole pictures must decode first; otherwise the refusals below could have another cause
    // than the cut.
    ASSERT_TRUE(codec.decode(jpeg, ImageBudget::texture()));
    ASSERT_TRUE(codec.decode(png, ImageBudget::texture()));
    // The folder camera reads through OpenCV, whose JPEG decoder fills a cut-off scan with grey.
    const fs::path folder = fs::path(::testing::TempDir()) / "cut_off";
    // A progressive JPEG has several scans, and the restart interval puts markers inside them. It
    // must pass, so a check for cut-off files may not mistake one of these for the end.
    std::vector<uint8_t> progressive;
    cv::imencode(".jpg", cv::Mat(150, 200, CV_8UC3, cv::Scalar(40, 90, 200)), progressive,
                 {cv::IMWRITE_JPEG_PROGRESSIVE, 1, cv::IMWRITE_JPEG_RST_INTERVAL, 4});
    for (const auto& [name, whole] :
         {std::pair{"whole.jpg", jpeg}, {"whole.png", png}, {"progressive.jpg", progressive}})
        EXPECT_TRUE(vision::readImageFile(writeFile(folder / name, whole), ImageBudget::cameraFrame()))
            << name;
    for (const auto& c : cases) {
        const Result<Image> decoded = codec.decode(c.bytes, ImageBudget::texture());
        EXPECT_FALSE(decoded) << c.name;
        // The file name has no extension, so the format has to be recognised from the bytes.
        const Result<cv::Mat> read =
            vision::readImageFile(writeFile(folder / "cut", c.bytes), ImageBudget::cameraFrame());
        // An ASSERT, because error() on the next line is only meaningful for a failed read.
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error().message.find("cut off"), std::string::npos)
            << c.name << ": " << read.error().message;
    }
}

TEST(ImageFile, TheHeaderGivesThePictureSizeOrAReason) {
    DesktopImageCodec codec;
    const auto encoded = [](const char* extension) {
        // cv::Mat takes rows before columns, so this is 37 wide and 21 high like the other
        // pictures. An answer with the sides swapped would not match.
        cv::Mat bgr(21, 37, CV_8UC3, cv::Scalar(1, 2, 3));
        std::vector<uint8_t> bytes;
        cv::imencode(extension, bgr, bytes);
        return bytes;
    };
    // A '#' line may stand between the PPM magic and the size. No pixels follow, so the size has
    // to come from the header alone.
    const std::string ppmWithComment = "P6\n# made by hand\n37 21\n255\n";
    const struct {
        const char* name;
        Bytes bytes;
        bool known;
    } cases[] = {
        {"PNG", codec.encodePng(noisyGradient(37, 21)), true},
        {"JPEG with a JFIF segment", codec.encodeJpeg(noisyGradient(37, 21)), true},
        {"BMP", encoded(".bmp"), true},
        {"PPM", encoded(".ppm"), true},
        {"PPM with a comment", Bytes(ppmWithComment.begin(), ppmWithComment.end()), true},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false},
        {"PNG cut in its signature", Bytes{0x89, 'P', 'N', 'G'}, false},
        {"JPEG cut before its frame header", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'}, false},
    };
    for (const auto& c : cases) {
        const Result<cv::Size> size = vision::probeImageSize(c.bytes);
        ASSERT_EQ(size.ok(), c.known) << c.name;
        // A refused header has no value to compare; for those cases the failed result is the whole
        // check.
        if (c.known) {
            EXPECT_EQ(size.value(), cv::Size(37, 21)) << c.name;
        }
    }
}

TEST(ImageFolderSource, PicturesThatMakeNoTrackableFrameAreSkippedWithAnError) {
    const fs::path folder = fs::path(::testing::TempDir()) / "camera";
    fs::create_directories(folder);
    // Sorted by name, an unusable picture stands before each usable one. Skipping is therefore
    // needed both to find the frame size and between two frames.
    writePicture(folder / "a_one_pixel.png", 1, 1);
    writePicture(folder / "b.png", 160, 120);
    writeFile(folder / "c_huge.png", testing::pngClaimingSize(20000, 20000));
    writePicture(folder / "d.png", 160, 120);
    // Created before the source, so that it also catches errors logged while the folder is opened.
    LoggedErrors errors;
    vision::ImageFolderSource source(folder);
    ASSERT_TRUE(source.open());
    EXPECT_EQ(source.frameSize(), cv::Size(160, 120));
    vision::CameraFrame frame;
    int frames = 0;
    // The loop has to end by itself: the folder is played once, and skipped pictures do not end it
    // early.
    while (source.nextFrame(frame)) {
        EXPECT_EQ(frame.rgb.size(), cv::Size(160, 120));
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    EXPECT_NE(errors.lines().find("a_one_pixel.png': 1x1 is smaller"), std::string::npos) << errors.lines();
    EXPECT_NE(errors.lines().find("c_huge.png' refused"), std::string::npos) << errors.lines();
}

TEST(ImageFolderSource, AFolderWithoutATrackablePictureDoesNotOpen) {
    const fs::path folder = fs::path(::testing::TempDir()) / "tiny_camera";
    fs::create_directories(folder);
    writePicture(folder / "one_pixel.png", 1, 1);
    // Wide enough but only 8 pixels high, so one good side does not make a picture usable.
    writePicture(folder / "thin.png", 640, 8);
    LoggedErrors errors;
    vision::ImageFolderSource source(folder);
    const Status<> opened = source.open();
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find("no picture that makes a camera frame"), std::string::npos);
}

// One picture of every kind and size the content build makes (cards, model palettes, pages at
// 300 dpi), decoded for every use.
TEST(ImageBudget, TheRealContentPicturesDecodeForEveryUse) {
    DesktopImageCodec codec;
    // Kinds already decoded, by extension, width and height. Full decoding is slow, so one picture
    // stands for all of its kind.
    std::set<std::tuple<std::string, int, int>> kinds;
    for (const auto& entry : fs::recursive_directory_iterator(BRINDLE_STREAMING_ASSETS_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".png" && extension != ".jpg") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Result<cv::Size> size = vision::probeImageSize(bytes);
        ASSERT_TRUE(size);
        // emplace reports false for a kind already seen. The size probe above still runs for each
        // picture.
        if (!kinds.emplace(extension, size.value().width, size.value().height).second) continue;
        EXPECT_TRUE(codec.decode(bytes, ImageBudget::texture()));
        for (const ImageBudget& budget : {ImageBudget::cameraFrame(), ImageBudget::pagePicture()}) {
            const Result<cv::Mat> read = vision::readImageFile(entry.path(), budget);
            EXPECT_TRUE(read) << read.error().message;
        }
    }
    // Without this an empty content folder would pass, since the loop would have nothing to check.
    EXPECT_TRUE(kinds.count({".png", 2480, 3508})) << "the pages at 300 dpi are among the pictures";
}

}  // namespace
}  // namespace brindle
