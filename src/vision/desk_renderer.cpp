#include "vision/desk_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

// Maps level-k pixel centres to level-0 pixel coordinates (each level halves the previous one).
cv::Matx33d levelToBase(int level) {
    const double scale = std::ldexp(1.0, level);
    const double offset = 0.5 * scale - 0.5;
    return {scale, 0.0, offset, 0.0, scale, offset, 0.0, 0.0, 1.0};
}

// A texel's four channels as float, whatever the level stores them in (see compactLevel).
inline cv::v_float32x4 loadTexel(const float* p) {
    return cv::v_load(p);
}
inline cv::v_float32x4 loadTexel(const ushort* p) {
    return cv::v_cvt_f32(cv::v_reinterpret_as_s32(cv::v_load_expand(p))) * cv::v_setall_f32(1.0f / 256.0f);
}
inline cv::v_float32x4 loadTexel(const uchar* p) {
    return cv::v_cvt_f32(cv::v_reinterpret_as_s32(cv::v_load_expand_q(p)));
}

// Samples a level (premultiplied RGBA) through the inverse of the homography onto a box of
// the canvas and composites it there, one row at a time. It samples as cv::warpPerspective with
// bilinear interpolation and a zero border does: positions in double, for runs of columns each
// stepped from its run's first column, rounded to 1/32 pixel, and the four taps weighted in float
// in the same order. So the frames are those the desk drew with a warp into a buffer, without the
// buffer, and without blending where the picture is opaque and covers the pixel whole.
template <class Texel>
class LevelSampler {
  public:
    LevelSampler(const cv::Mat& level, const cv::Matx33d& boxToLevel, cv::Size box, bool opaque)
        : level_(level), m_(boxToLevel), opaque_(opaque), boxWidth_(box.width) {
        // The warp's blocks: as near 1024 pixels as the box allows, 16 rows high where it can.
        const int blockRows = std::min(16, box.height);
        runWidth_ = std::min(1024 / blockRows, box.width);
    }

    void compositeRow(int y, cv::Vec3f* dst, float* cover) const {
        const int width = level_.cols, height = level_.rows;
        const Texel* top = level_.ptr<Texel>(0);
        const std::size_t step = level_.step1();
        std::array<int, kRunMax> runX, runY;
        for (int run = 0; run < boxWidth_; run += runWidth_) {
            const double x0 = m_(0, 0) * run + m_(0, 1) * y + m_(0, 2);
            const double y0 = m_(1, 0) * run + m_(1, 1) * y + m_(1, 2);
            const double z0 = m_(2, 0) * run + m_(2, 1) * y + m_(2, 2);
            const int count = std::min(runWidth_, boxWidth_ - run);
            positions(x0, y0, z0, count, runX.data(), runY.data());
            for (int dx = 0; dx < count; ++dx) {
                const int x = run + dx;
                const int fx = runX[static_cast<std::size_t>(dx)], fy = runY[static_cast<std::size_t>(dx)];
                const int sx = cv::saturate_cast<short>(fx >> kBits);
                const int sy = cv::saturate_cast<short>(fy >> kBits);
                if (sx >= width || sx + 1 < 0 || sy >= height || sy + 1 < 0) continue;
                const float ax = static_cast<float>(fx & (kSteps - 1)) * (1.0f / kSteps);
                const float ay = static_cast<float>(fy & (kSteps - 1)) * (1.0f / kSteps);
                const float weights[4] = {(1.0f - ay) * (1.0f - ax), (1.0f - ay) * ax, ay * (1.0f - ax),
                                          ay * ax};
                const bool inside = sx >= 0 && sy >= 0 && sx + 1 < width && sy + 1 < height;
                const cv::v_float32x4 w0 = cv::v_setall_f32(weights[0]), w1 = cv::v_setall_f32(weights[1]);
                const cv::v_float32x4 w2 = cv::v_setall_f32(weights[2]), w3 = cv::v_setall_f32(weights[3]);
                if (inside && opaque_) {
                    // All four taps have alpha 1, so the sum is 1 and the picture replaces the pixel.
                    const Texel* s0 = top + static_cast<std::size_t>(sy) * step + 4 * sx;
                    const Texel* s1 = s0 + step;
                    const cv::v_float32x4 value = loadTexel(s0) * w0 + loadTexel(s0 + 4) * w1 +
                                                  loadTexel(s1) * w2 + loadTexel(s1 + 4) * w3;
                    float out[4];
                    cv::v_store(out, value);
                    dst[x] = cv::Vec3f(out[0], out[1], out[2]);
                    if (cover != nullptr) cover[x] = 1.0f;
                    continue;
                }
                // Taps beyond the picture are zero: the picture fades out over its edge's last pixel.
                const cv::v_float32x4 value =
                    tap(sx, sy) * w0 + tap(sx + 1, sy) * w1 + tap(sx, sy + 1) * w2 + tap(sx + 1, sy + 1) * w3;
                float out[4];
                cv::v_store(out, value);
                const float alpha = std::min(out[3], 1.0f);
                if (alpha <= 0.0f) continue;
                const float keep = 1.0f - alpha;
                dst[x] = cv::Vec3f(dst[x][0] * keep + out[0], dst[x][1] * keep + out[1],
                                   dst[x][2] * keep + out[2]);
                if (cover != nullptr) cover[x] = std::max(cover[x], alpha);
            }
        }
    }

  private:
    // The positions of a run's pixels in 1/32 texels, two at a time: the same operations in double
    // as one at a time, so the same values.
    void positions(double x0, double y0, double z0, int count, int* fx, int* fy) const {
        const cv::v_float64x2 mx = cv::v_setall_f64(m_(0, 0)), my = cv::v_setall_f64(m_(1, 0));
        const cv::v_float64x2 mz = cv::v_setall_f64(m_(2, 0)), steps = cv::v_setall_f64(kSteps);
        const cv::v_float64x2 low = cv::v_setall_f64(kIntMin), high = cv::v_setall_f64(kIntMax);
        const cv::v_float64x2 zero = cv::v_setzero_f64();
        const cv::v_float64x2 vx0 = cv::v_setall_f64(x0), vy0 = cv::v_setall_f64(y0),
                              vz0 = cv::v_setall_f64(z0);
        int dx = 0;
        for (; dx + 2 <= count; dx += 2) {
            const cv::v_float64x2 d(dx, dx + 1);
            const cv::v_float64x2 z = vz0 + mz * d;
            const cv::v_float64x2 w = cv::v_select(z != zero, steps / z, zero);
            cv::v_store_low(fx + dx, cv::v_round(cv::v_min(cv::v_max((vx0 + mx * d) * w, low), high)));
            cv::v_store_low(fy + dx, cv::v_round(cv::v_min(cv::v_max((vy0 + my * d) * w, low), high)));
        }
        for (; dx < count; ++dx) {
            double w = z0 + m_(2, 0) * dx;
            w = w != 0.0 ? kSteps / w : 0.0;
            fx[dx] = cv::saturate_cast<int>(std::clamp((x0 + m_(0, 0) * dx) * w, kIntMin, kIntMax));
            fy[dx] = cv::saturate_cast<int>(std::clamp((y0 + m_(1, 0) * dx) * w, kIntMin, kIntMax));
        }
    }

    static constexpr int kRunMax = 1024;
    static constexpr int kBits = 5;
    static constexpr int kSteps = 1 << kBits;
    static constexpr double kIntMin = std::numeric_limits<int>::min();
    static constexpr double kIntMax = std::numeric_limits<int>::max();

    cv::v_float32x4 tap(int x, int y) const {
        if (x < 0 || y < 0 || x >= level_.cols || y >= level_.rows) return cv::v_setzero_f32();
        return loadTexel(level_.ptr<Texel>(y) + 4 * x);
    }

    const cv::Mat& level_;
    cv::Matx33d m_;
    bool opaque_;
    int boxWidth_;
    int runWidth_;
};

template <class Texel>
void compositeLevel(const cv::Mat& level, const cv::Matx33d& boxToLevel, bool opaque, cv::Mat& region,
                    cv::Mat& coverage) {
    const LevelSampler<Texel> sampler(level, boxToLevel, region.size(), opaque);
    cv::parallel_for_(
        cv::Range(0, region.rows),
        [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
                sampler.compositeRow(y, region.ptr<cv::Vec3f>(y),
                                     coverage.empty() ? nullptr : coverage.ptr<float>(y));
        },
        static_cast<double>(region.total()) / (1 << 16));
}

// Whether every pixel of a CV_32FC4 level has alpha exactly 1 (halving an odd size may leave some a
// rounding off it).
bool alphaIsOne(const cv::Mat& level) {
    for (int y = 0; y < level.rows; ++y) {
        const cv::Vec4f* row = level.ptr<cv::Vec4f>(y);
        for (int x = 0; x < level.cols; ++x)
            if (row[x][3] != 1.0f) return false;
    }
    return true;
}

// A CV_32FC4 level in the fewest bytes that hold its values exactly: 8 bits when they are whole
// numbers (the picture itself), 16 bits counting 1/256ths when they are multiples of one (a few
// halvings of it), else as it is. A quarter or half of the memory, and of the memory traffic that
// sampling the level costs, for the same values.
cv::Mat compactLevel(const cv::Mat& level) {
    bool whole = true, sixteenths = true;
    for (int y = 0; y < level.rows && sixteenths; ++y) {
        const float* row = level.ptr<float>(y);
        for (int i = 0; i < 4 * level.cols; ++i) {
            const float v = row[i], scaled = v * 256.0f;
            whole = whole && v >= 0.0f && v <= 255.0f && v == std::floor(v);
            if (!(scaled >= 0.0f && scaled <= 65535.0f && scaled == std::floor(scaled))) {
                sixteenths = false;
                break;
            }
        }
    }
    cv::Mat compact;
    if (whole)
        level.convertTo(compact, CV_8UC4);
    else if (sixteenths)
        level.convertTo(compact, CV_16UC4, 256.0);
    else
        compact = level;
    return compact;
}

// The level's values as float, exactly.
cv::Mat expandLevel(const cv::Mat& level) {
    if (level.depth() == CV_32F) return level;
    cv::Mat values;
    level.convertTo(values, CV_32FC4, level.depth() == CV_16U ? 1.0 / 256.0 : 1.0);
    return values;
}

}  // namespace

TexturePyramid::TexturePyramid(const cv::Mat& rgb, std::function<void()> ready)
    : rgb_(rgb), ready_(std::move(ready)), levels_(std::make_shared<Levels>()) {
    // Each level halves the one below, down to the first whose shorter side is under 16 pixels.
    cv::Size size = rgb.size();
    levelCount_ = 1;
    while (std::min(size.width, size.height) >= 16) {
        size = cv::Size(size.width / 2, size.height / 2);
        ++levelCount_;
    }
    levels_->made.resize(static_cast<std::size_t>(levelCount_));
    levels_->opaque.resize(static_cast<std::size_t>(levelCount_));
}

cv::Mat TexturePyramid::levelAt(int index, bool* opaque) const {
    std::lock_guard lock(levels_->mutex);
    std::vector<cv::Mat>& made = levels_->made;
    levels_->drawn = true;
    const auto at = static_cast<std::size_t>(index);
    if (!made[at].empty()) {
        *opaque = levels_->opaque[at] != 0;
        return made[at];
    }
    // From the nearest level below that is made, else from the picture itself; the levels passed
    // on the way are not kept.
    int from = index;
    while (from >= 0 && made[static_cast<std::size_t>(from)].empty()) --from;
    cv::Mat current;
    if (from >= 0) {
        current = expandLevel(made[static_cast<std::size_t>(from)]);
    } else {
        if (ready_) ready_();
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
    levels_->opaque[at] = alphaIsOne(current);
    made[at] = compactLevel(current);
    *opaque = levels_->opaque[at] != 0;
    return made[at];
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
    cv::Mat boxToLevel;
    cv::invert(cv::Mat(levelToBox), boxToLevel, cv::DECOMP_LU);
    bool opaque = false;
    const cv::Mat pixels = levelAt(level, &opaque);
    cv::Mat region = canvas(box);
    cv::Mat coverageRegion = coverage != nullptr && !coverage->empty() ? (*coverage)(box) : cv::Mat();
    switch (pixels.depth()) {
        case CV_8U:
            compositeLevel<uchar>(pixels, cv::Matx33d(boxToLevel), opaque, region, coverageRegion);
            break;
        case CV_16U:
            compositeLevel<ushort>(pixels, cv::Matx33d(boxToLevel), opaque, region, coverageRegion);
            break;
        default:
            compositeLevel<float>(pixels, cv::Matx33d(boxToLevel), opaque, region, coverageRegion);
            break;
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
