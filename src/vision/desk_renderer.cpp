#include "vision/desk_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

// Maps level-k pixel centres to level-0 pixel coordinates (each level halves the previous one).
cv::Matx33d levelToBase(int level) {
    const double scale = std::ldexp(1.0, level);
    const double offset = 0.5 * scale - 0.5;
    return {scale, 0.0, offset, 0.0, scale, offset, 0.0, 0.0, 1.0};
}

}  // namespace

TexturePyramid::TexturePyramid(const cv::Mat& rgb, std::shared_future<void> ready)
    : rgb_(rgb), ready_(std::move(ready)), levels_(std::make_shared<Levels>()) {
    // Each level halves the one below, down to the first whose shorter side is under 16 pixels.
    cv::Size size = rgb.size();
    levelCount_ = 1;
    while (std::min(size.width, size.height) >= 16) {
        size = cv::Size(size.width / 2, size.height / 2);
        ++levelCount_;
    }
    levels_->made.resize(static_cast<std::size_t>(levelCount_));
}

cv::Mat TexturePyramid::levelAt(int index) const {
    std::lock_guard lock(levels_->mutex);
    std::vector<cv::Mat>& made = levels_->made;
    levels_->drawn = true;
    if (!made[static_cast<std::size_t>(index)].empty()) return made[static_cast<std::size_t>(index)];
    // From the nearest level below that is made, else from the picture itself; the levels passed
    // on the way are not kept.
    int from = index;
    while (from >= 0 && made[static_cast<std::size_t>(from)].empty()) --from;
    cv::Mat current;
    if (from >= 0) {
        current = made[static_cast<std::size_t>(from)];
    } else {
        if (ready_.valid()) ready_.wait();
        cv::Mat rgba;
        cv::cvtColor(rgb_, rgba, cv::COLOR_RGB2RGBA);
        rgba.convertTo(current, CV_32FC4, 1.0);
        // Alpha is 1 in float units while colour stays 0..255, so interpolated colour is premultiplied.
        std::vector<cv::Mat> channels;
        cv::split(current, channels);
        channels[3] = cv::Mat(current.size(), CV_32FC1, cv::Scalar(1.0));
        cv::merge(channels, current);
        from = 0;
    }
    for (int i = from; i < index; ++i) {
        cv::Mat half;
        cv::resize(current, half, cv::Size(current.cols / 2, current.rows / 2), 0.0, 0.0, cv::INTER_AREA);
        current = half;
    }
    made[static_cast<std::size_t>(index)] = current;
    return current;
}

void TexturePyramid::releaseUndrawn() const {
    if (!levels_) return;
    std::lock_guard lock(levels_->mutex);
    if (!levels_->drawn)
        for (cv::Mat& m : levels_->made) m.release();
    levels_->drawn = false;
}

std::size_t TexturePyramid::levelBytes() const {
    if (!levels_) return 0;
    std::lock_guard lock(levels_->mutex);
    std::size_t bytes = 0;
    for (const cv::Mat& m : levels_->made) bytes += m.total() * m.elemSize();
    return bytes;
}

void TexturePyramid::drawInto(cv::Mat& canvas, const cv::Matx33d& homography, cv::Mat* coverage) const {
    if (empty()) return;
    const cv::Size base = size();
    const std::array<cv::Point2d, 4> source{cv::Point2d(-0.5, -0.5), cv::Point2d(base.width - 0.5, -0.5),
                                            cv::Point2d(base.width - 0.5, base.height - 0.5),
                                            cv::Point2d(-0.5, base.height - 0.5)};
    std::array<cv::Point2d, 4> projected;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Vec3d p = homography * cv::Vec3d(source[i].x, source[i].y, 1.0);
        if (p[2] <= 1e-9) return;
        projected[i] = {p[0] / p[2], p[1] / p[2]};
    }

    // Pick the level whose resolution is just above the on-screen size.
    double screenPerTexel = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double edge = cv::norm(projected[(i + 1) % 4] - projected[i]);
        const double texels = (i % 2 == 0) ? base.width : base.height;
        screenPerTexel = std::max(screenPerTexel, edge / texels);
    }
    int level = screenPerTexel > 0.0 ? static_cast<int>(std::floor(std::log2(1.0 / screenPerTexel))) : 0;
    level = std::clamp(level, 0, levelCount_ - 1);

    double minX = projected[0].x, maxX = minX, minY = projected[0].y, maxY = minY;
    for (const cv::Point2d& p : projected) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const cv::Rect box =
        cv::Rect(cv::Point(static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1),
                 cv::Point(static_cast<int>(std::ceil(maxX)) + 2, static_cast<int>(std::ceil(maxY)) + 2)) &
        cv::Rect(0, 0, canvas.cols, canvas.rows);
    if (box.empty()) return;

    const cv::Matx33d shift(1.0, 0.0, -box.x, 0.0, 1.0, -box.y, 0.0, 0.0, 1.0);
    const cv::Matx33d levelToBox = shift * homography * levelToBase(level);
    cv::Mat warped;
    cv::warpPerspective(levelAt(level), warped, cv::Mat(levelToBox), box.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar::all(0.0));

    cv::Mat region = canvas(box);
    cv::Mat coverageRegion = coverage != nullptr && !coverage->empty() ? (*coverage)(box) : cv::Mat();
    for (int y = 0; y < box.height; ++y) {
        const cv::Vec4f* src = warped.ptr<cv::Vec4f>(y);
        cv::Vec3f* dst = region.ptr<cv::Vec3f>(y);
        float* cover = coverageRegion.empty() ? nullptr : coverageRegion.ptr<float>(y);
        for (int x = 0; x < box.width; ++x) {
            const float alpha = std::min(src[x][3], 1.0f);
            if (alpha <= 0.0f) continue;
            const float keep = 1.0f - alpha;
            dst[x] = cv::Vec3f(dst[x][0] * keep + src[x][0], dst[x][1] * keep + src[x][1],
                               dst[x][2] * keep + src[x][2]);
            if (cover != nullptr) cover[x] = std::max(cover[x], alpha);
        }
    }
}

void fillBeyondHorizon(cv::Mat& canvas, const cv::Matx33d& planeToCanvas, const cv::Scalar& colour) {
    // w(x, y) = third row of the inverse homography: positive where rays meet the plane in front.
    const cv::Matx33d inverse = planeToCanvas.inv();
    const cv::Vec3d line(inverse(2, 0), inverse(2, 1), inverse(2, 2));
    const std::array<cv::Point2d, 4> frame{cv::Point2d(-1, -1), cv::Point2d(canvas.cols, -1),
                                           cv::Point2d(canvas.cols, canvas.rows),
                                           cv::Point2d(-1, canvas.rows)};
    auto side = [&line](const cv::Point2d& p) { return line[0] * p.x + line[1] * p.y + line[2]; };
    // Clip the frame rectangle to the half-plane w <= 0 (Sutherland-Hodgman with one edge).
    std::vector<cv::Point> beyond;
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2d& a = frame[i];
        const cv::Point2d& b = frame[(i + 1) % 4];
        const double sa = side(a), sb = side(b);
        if (sa <= 0.0) beyond.emplace_back(cvRound(a.x), cvRound(a.y));
        if ((sa <= 0.0) != (sb <= 0.0)) {
            const double u = sa / (sa - sb);
            const cv::Point2d cross = a + (b - a) * u;
            beyond.emplace_back(cvRound(cross.x), cvRound(cross.y));
        }
    }
    if (beyond.size() >= 3) cv::fillConvexPoly(canvas, beyond, colour);
}

cv::Mat makeDeskTexture(cv::Size size, unsigned seed) {
    cv::RNG random(seed);
    // Low-frequency wobble that bends the grain.
    cv::Mat wobble(std::max(2, size.height / 64), std::max(2, size.width / 64), CV_32FC1);
    random.fill(wobble, cv::RNG::UNIFORM, -1.0, 1.0);
    cv::resize(wobble, wobble, size, 0.0, 0.0, cv::INTER_CUBIC);
    cv::Mat speckle(size, CV_32FC1);
    random.fill(speckle, cv::RNG::NORMAL, 0.0, 1.0);
    cv::GaussianBlur(speckle, speckle, cv::Size(0, 0), 1.2);

    const double grainPeriod = 9.0 + random.uniform(0.0, 6.0);
    cv::Mat texture(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y) {
        const float* bend = wobble.ptr<float>(y);
        const float* grit = speckle.ptr<float>(y);
        cv::Vec3b* out = texture.ptr<cv::Vec3b>(y);
        for (int x = 0; x < size.width; ++x) {
            const double phase = (y + 14.0 * bend[x]) / grainPeriod + 0.002 * x;
            const double grain = 0.5 + 0.5 * std::sin(2.0 * CV_PI * phase);
            const double shade = 0.78 + 0.16 * grain * grain + 0.05 * grit[x];
            out[x] =
                cv::Vec3b(cv::saturate_cast<uchar>(182.0 * shade), cv::saturate_cast<uchar>(136.0 * shade),
                          cv::saturate_cast<uchar>(96.0 * shade));
        }
    }
    return texture;
}

}  // namespace brindle::vision
