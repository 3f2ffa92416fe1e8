#include "vision/patch_alignment.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace brindle::vision {
namespace {

// Mean and 1/standard deviation of n samples from their sum and sum of squares; false when the
// samples are too flat to normalise.
bool normalisation(float sum, float sumSquares, float n, float& mean, float& scale) {
    mean = sum / n;
    const float variance = sumSquares / n - mean * mean;
    if (variance < 1.0f) return false;
    scale = 1.0f / std::sqrt(variance);
    return true;
}

constexpr int kMaxHalfWindow = 8;
constexpr int kMaxSide = 2 * kMaxHalfWindow + 1;
constexpr int kMaxRimmedSide = kMaxSide + 2;  // one more pixel all round for central differences
constexpr int kMaxBlurSamples = 12;
constexpr float kBlurSampleSpacing = 1.5f;  // finer sampling of a smear changes it too little to matter
constexpr float kConvergedStep = 0.03f;     // pixels
// A blur disc smaller than this (pixels) changes a bilinearly drawn patch too little to draw; up
// to the second radius the disc's inner ring stands for it all.
constexpr float kSharpDisc = 1.5f;
constexpr float kSmallDisc = 3.0f;
constexpr std::size_t kInnerRingPoints = 7;         // the centre and the inner ring of kDiscPoints
constexpr float kInnerRingStretch = 0.65f / 0.45f;  // to spread the inner ring over the whole disc

// Points spread evenly over the unit disc (a centre and two rings, each standing for an equal share
// of the area), to average a lens's blur disc from.
constexpr std::array<std::array<float, 2>, 19> kDiscPoints{{
    {0.0f, 0.0f},       {0.45f, 0.0f},     {0.225f, 0.39f},   {-0.225f, 0.39f},  {-0.45f, 0.0f},
    {-0.225f, -0.39f},  {0.225f, -0.39f},  {0.85f, 0.0f},     {0.736f, 0.425f},  {0.425f, 0.736f},
    {0.0f, 0.85f},      {-0.425f, 0.736f}, {-0.736f, 0.425f}, {-0.85f, 0.0f},    {-0.736f, -0.425f},
    {-0.425f, -0.736f}, {0.0f, -0.85f},    {0.425f, -0.736f}, {0.736f, -0.425f},
}};

// Bilinear sample at a point at least one pixel inside the image's last row and column.
float sampleInside(const cv::Mat& image, float x, float y) {
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const uchar* top = image.ptr<uchar>(y0) + x0;
    const uchar* bottom = top + image.step;
    return (1.0f - fy) * ((1.0f - fx) * top[0] + fx * top[1]) +
           fy * ((1.0f - fx) * bottom[0] + fx * bottom[1]);
}

// Bilinear sample anywhere: coordinates are clamped to the image, so a patch at the picture's edge
// repeats its outermost pixels.
float sampleClamped(const cv::Mat& image, float x, float y) {
    const float highX = static_cast<float>(image.cols) - 1.001f;
    const float highY = static_cast<float>(image.rows) - 1.001f;
    return sampleInside(image, std::clamp(x, 0.0f, highX), std::clamp(y, 0.0f, highY));
}

// A degenerate homography upstream shows up here as infinite or undefined coordinates.
bool finite(const PatchView& view) {
    const cv::Matx22f& a = view.frameToPicture;
    for (const float v : {view.picturePoint.x, view.picturePoint.y, view.framePoint.x, view.framePoint.y,
                          a(0, 0), a(0, 1), a(1, 0), a(1, 1), view.blur.x, view.blur.y, view.defocus})
        if (!std::isfinite(v)) return false;
    return true;
}

// The picture's patch, normalised, with its normalised gradients and their inverse Hessian.
struct PatchTemplate {
    std::array<float, kMaxSide * kMaxSide> value;
    std::array<float, kMaxSide * kMaxSide> gx;
    std::array<float, kMaxSide * kMaxSide> gy;
    float inverse[3];  // xx, xy, yy of the inverse Hessian
};

// Draws the picture around the view's point on a grid of frame pixels, `rimmed` pixels square,
// averaged along the streak.
void drawPatch(const cv::Mat& picture, const PatchView& view, int rimmed, float* drawn) {
    const cv::Matx22f& a = view.frameToPicture;
    const cv::Point2f stepX(a(0, 0), a(1, 0)), stepY(a(0, 1), a(1, 1));
    const cv::Point2f streak = stepX * view.blur.x + stepY * view.blur.y;
    const float length = static_cast<float>(cv::norm(view.blur));
    // Under a blur disc the streak's samples may be as far apart as the disc is wide.
    const float spacing = std::max(kBlurSampleSpacing, view.defocus);
    const int samples =
        static_cast<int>(std::min(std::ceil(length / spacing) + 1.0f, static_cast<float>(kMaxBlurSamples)));
    const cv::Point2f streakStep = samples > 1 ? streak * (1.0f / static_cast<float>(samples - 1)) : streak;
    const float centre = 0.5f * static_cast<float>(rimmed - 1);
    const cv::Point2f first = view.picturePoint - (stepX + stepY) * centre - streak * 0.5f;
    // The blur disc, in picture pixels: the frame's disc seen through the local affine map.
    std::array<cv::Point2f, kDiscPoints.size()> disc;
    std::size_t discPoints = 1;
    disc[0] = {0.0f, 0.0f};
    if (view.defocus >= kSharpDisc) {
        const bool small = view.defocus < kSmallDisc;
        discPoints = small ? kInnerRingPoints : kDiscPoints.size();
        const float radius = small ? view.defocus * kInnerRingStretch : view.defocus;
        for (std::size_t d = 0; d < discPoints; ++d)
            disc[d] = (stepX * kDiscPoints[d][0] + stepY * kDiscPoints[d][1]) * radius;
    }
    const float discReach = view.defocus >= kSharpDisc
                                ? view.defocus * static_cast<float>(cv::norm(stepX) + cv::norm(stepY))
                                : 0.0f;

    // Clamping is needed only when the drawn area reaches the picture's edge.
    const float span = static_cast<float>(rimmed - 1);
    float lowX = first.x, highX = first.x, lowY = first.y, highY = first.y;
    for (const cv::Point2f& corner :
         {first, first + stepX * span, first + stepY * span, first + (stepX + stepY) * span})
        for (const cv::Point2f& end : {corner, corner + streak}) {
            lowX = std::min(lowX, end.x - discReach), highX = std::max(highX, end.x + discReach);
            lowY = std::min(lowY, end.y - discReach), highY = std::max(highY, end.y + discReach);
        }
    const bool inside = lowX >= 0.0f && lowY >= 0.0f && highX < static_cast<float>(picture.cols - 1) &&
                        highY < static_cast<float>(picture.rows - 1);

    const float weight = 1.0f / static_cast<float>(samples * static_cast<int>(discPoints));
    for (int j = 0; j < rimmed; ++j) {
        cv::Point2f at = first + stepY * static_cast<float>(j);
        for (int i = 0; i < rimmed; ++i, at += stepX) {
            float value = 0.0f;
            cv::Point2f along = at;
            for (int k = 0; k < samples; ++k, along += streakStep)
                for (std::size_t d = 0; d < discPoints; ++d) {
                    const cv::Point2f p = along + disc[d];
                    value += inside ? sampleInside(picture, p.x, p.y) : sampleClamped(picture, p.x, p.y);
                }
            drawn[j * rimmed + i] = value * weight;
        }
    }
}

bool makeTemplate(const cv::Mat& picture, const PatchView& view, int half, float minTexture,
                  PatchTemplate& out) {
    const int side = 2 * half + 1;
    const int rimmed = side + 2;
    std::array<float, kMaxRimmedSide * kMaxRimmedSide> drawn;
    drawPatch(picture, view, rimmed, drawn.data());
    float sum = 0.0f, sumSquares = 0.0f;
    for (int j = 1; j <= side; ++j)
        for (int i = 1; i <= side; ++i) {
            const float v = drawn[static_cast<std::size_t>(j * rimmed + i)];
            sum += v;
            sumSquares += v * v;
        }
    const float n = static_cast<float>(side * side);
    float mean = 0.0f, scale = 0.0f;
    if (!normalisation(sum, sumSquares, n, mean, scale)) return false;
    float xx = 0.0f, xy = 0.0f, yy = 0.0f;
    for (int j = 1; j <= side; ++j)
        for (int i = 1; i <= side; ++i) {
            const float* at = drawn.data() + j * rimmed + i;
            const std::size_t to = static_cast<std::size_t>((j - 1) * side + (i - 1));
            out.value[to] = (at[0] - mean) * scale;
            out.gx[to] = 0.5f * (at[1] - at[-1]) * scale;
            out.gy[to] = 0.5f * (at[rimmed] - at[-rimmed]) * scale;
            xx += out.gx[to] * out.gx[to];
            xy += out.gx[to] * out.gy[to];
            yy += out.gy[to] * out.gy[to];
        }
    // A patch along a single edge can slide along it: demand texture in every direction.
    const float smallest = 0.5f * (xx + yy - std::sqrt((xx - yy) * (xx - yy) + 4.0f * xy * xy));
    if (smallest < minTexture * n) return false;
    const float determinant = xx * yy - xy * xy;
    out.inverse[0] = yy / determinant;
    out.inverse[1] = -xy / determinant;
    out.inverse[2] = xx / determinant;
    return true;
}

// The frame around `at`, normalised to zero mean and unit variance; false when the patch leaves the
// frame or the frame is flat there.
bool sampleFrame(const cv::Mat& frame, const cv::Point2f& at, int half, float* seen) {
    const int side = 2 * half + 1;
    const float floorX = std::floor(at.x), floorY = std::floor(at.y);
    if (floorX < static_cast<float>(half) || floorY < static_cast<float>(half) ||
        floorX + static_cast<float>(half + 1) >= static_cast<float>(frame.cols) ||
        floorY + static_cast<float>(half + 1) >= static_cast<float>(frame.rows))
        return false;
    const int x0 = static_cast<int>(floorX) - half, y0 = static_cast<int>(floorY) - half;
    const float fx = at.x - floorX, fy = at.y - floorY;
    const float w00 = (1.0f - fx) * (1.0f - fy), w10 = fx * (1.0f - fy);
    const float w01 = (1.0f - fx) * fy, w11 = fx * fy;
    float sum = 0.0f, sumSquares = 0.0f;
    for (int j = 0; j < side; ++j) {
        const uchar* top = frame.ptr<uchar>(y0 + j) + x0;
        const uchar* bottom = top + frame.step;
        float* row = seen + j * side;
        for (int i = 0; i < side; ++i) {
            const float v = w00 * top[i] + w10 * top[i + 1] + w01 * bottom[i] + w11 * bottom[i + 1];
            row[i] = v;
            sum += v;
            sumSquares += v * v;
        }
    }
    const float n = static_cast<float>(side * side);
    float mean = 0.0f, scale = 0.0f;
    if (!normalisation(sum, sumSquares, n, mean, scale)) return false;
    for (int k = 0; k < side * side; ++k) seen[k] = (seen[k] - mean) * scale;
    return true;
}

}  // namespace

std::optional<cv::Point2f> alignPatch(const cv::Mat& picture, const cv::Mat& frame, const PatchView& view,
                                      const PatchAlignmentConfig& config) {
    const int half = std::clamp(config.halfWindow, 1, kMaxHalfWindow);
    const std::size_t pixels = static_cast<std::size_t>((2 * half + 1) * (2 * half + 1));
    PatchTemplate patch;
    if (!finite(view) || !makeTemplate(picture, view, half, config.minTexture, patch)) return std::nullopt;

    std::array<float, kMaxSide * kMaxSide> seen;
    cv::Point2f shift(0.0f, 0.0f);
    float correlation = -1.0f;
    for (int iteration = 0; iteration < std::max(1, config.maxIterations); ++iteration) {
        if (!sampleFrame(frame, view.framePoint + shift, half, seen.data())) return std::nullopt;
        float bx = 0.0f, by = 0.0f, squaredError = 0.0f;
        for (std::size_t k = 0; k < pixels; ++k) {
            const float error = seen[k] - patch.value[k];
            bx += patch.gx[k] * error;
            by += patch.gy[k] * error;
            squaredError += error * error;
        }
        // Both sides have unit variance, so the squared error is 2n(1 - correlation).
        correlation = 1.0f - squaredError / (2.0f * static_cast<float>(pixels));
        const cv::Point2f step(patch.inverse[0] * bx + patch.inverse[1] * by,
                               patch.inverse[1] * bx + patch.inverse[2] * by);
        shift -= step;
        const float reach = static_cast<float>(2 * half + 1);
        if (std::abs(shift.x) > reach || std::abs(shift.y) > reach) return std::nullopt;
        if (step.dot(step) < kConvergedStep * kConvergedStep) break;
    }
    if (correlation < config.minCorrelation) return std::nullopt;
    return view.framePoint + shift;
}

std::optional<float> patchCorrelation(const cv::Mat& picture, const cv::Mat& frame, const PatchView& view,
                                      const PatchAlignmentConfig& config) {
    const int half = std::clamp(config.halfWindow, 1, kMaxHalfWindow);
    const std::size_t pixels = static_cast<std::size_t>((2 * half + 1) * (2 * half + 1));
    PatchTemplate patch;
    std::array<float, kMaxSide * kMaxSide> seen;
    if (!finite(view) || !makeTemplate(picture, view, half, config.minTexture, patch) ||
        !sampleFrame(frame, view.framePoint, half, seen.data()))
        return std::nullopt;
    float sum = 0.0f;
    for (std::size_t k = 0; k < pixels; ++k) sum += seen[k] * patch.value[k];
    return sum / static_cast<float>(pixels);
}

}  // namespace brindle::vision
