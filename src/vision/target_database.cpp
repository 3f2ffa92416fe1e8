/*
 * Turns printed pictures into the models that detection and tracking need, and holds them in one
 * database. Each picture is reduced to a grey reference, from which come its pyramid, features and
 * track points; this happens per target, on several threads. A second pass, which needs all the
 * targets at once, drops features that look alike on different targets. Ready-made models can be
 * taken in instead, after checks of their shape but without that pass.
 */
#include "vision/target_database.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "vision/descriptor_index.hpp"
#include "vision/image_file.hpp"

namespace brindle::vision {
namespace {

constexpr int kMaxPictureSide = 8192;

// Picks corners at least 1/28 of the longer side apart, so they spread over the picture: 20 pixels
// for a side of 560. Corners within 4 pixels of the border are dropped afterwards, so fewer than
// `maxPoints` may come back.
std::vector<cv::Point2f> chooseTrackPoints(const cv::Mat& grey, int maxPoints) {
    std::vector<cv::Point2f> points;
    const double spacing = std::max(grey.cols, grey.rows) / 28.0;
    cv::goodFeaturesToTrack(grey, points, maxPoints, 0.01, spacing, cv::noArray(), 5);
    const float margin = 4.0f;
    std::erase_if(points, [&](const cv::Point2f& p) {
        return p.x < margin || p.y < margin || p.x > grey.cols - 1 - margin || p.y > grey.rows - 1 - margin;
    });
    return points;
}

// Checks the input before the costly steps and returns an error naming the target when one fails.
// It touches nothing but its own model, which lets `build` run it on several threads.
Result<TargetModel> describeTarget(const PrintedTarget& target, const TargetDatabaseConfig& config) {
    if (target.name.empty()) return Error{"a target has no name"};
    if (target.rgb.empty() || (target.rgb.type() != CV_8UC3 && target.rgb.type() != CV_8UC1))
        return Error{"target '" + target.name + "' has no 8-bit picture"};
    if (target.rgb.cols > kMaxPictureSide || target.rgb.rows > kMaxPictureSide || target.rgb.cols < 16 ||
        target.rgb.rows < 16)
        return Error{"target '" + target.name + "' has an implausible picture size"};
    // Written as a negated range so that a NaN width is refused too.
    if (!(target.widthMetres > 0.0 && target.widthMetres < 10.0))
        return Error{"target '" + target.name + "' needs a physical width between 0 and 10 m"};

    TargetModel model;
    model.name = target.name;
    model.widthMetres = target.widthMetres;
    model.heightOverWidth = static_cast<double>(target.rgb.rows) / target.rgb.cols;
    model.heightMetres = target.widthMetres * model.heightOverWidth;
    // Level 0 is the picture at reference size; features and track points are both taken from it
    // and so share its pixel coordinates.
    model.greyLevels = referencePyramid(referenceGrey(target.rgb));
    model.rating = rateTargetPicture(target.rgb, config.rating);
    if (config.rejectPoorTargets && !model.rating.passes)
        return Error{"target '" + target.name + "' would track badly: " + model.rating.reason};
    // Asks for more features than wanted, since `keepDistinctiveFeatures` will remove some: an
    // overshoot of 1.5 turns 900 into 1350.
    TargetFeatureConfig features = config.features;
    features.maxFeatures = static_cast<int>(features.maxFeatures * config.featureOvershoot);
    features.minFeaturesPerScale = static_cast<int>(features.minFeaturesPerScale * config.featureOvershoot);
    model.features = extractTargetFeatures(model.greyLevels.front(), features);
    model.trackPoints = chooseTrackPoints(model.greyLevels.front(), config.maxTrackPoints);
    if (model.features.keypoints.size() < 8 || model.trackPoints.size() < 8)
        return Error{"target '" + target.name + "' has too little texture to be found"};
    return model;
}

// Drops every feature of every target that has a near twin in another target, then keeps per
// copy (keypoint octave) the strongest of the rest, as many as the copy would have held without
// the overshoot.
void keepDistinctiveFeatures(std::vector<TargetModel>& models, const TargetDatabaseConfig& config) {
    // Row r of the stacked descriptors belongs to target `labels[r]`; the two must grow in step.
    std::vector<cv::Mat> rows;
    std::vector<int> labels;
    for (std::size_t t = 0; t < models.size(); ++t) {
        rows.push_back(models[t].features.descriptors);
        labels.insert(labels.end(), static_cast<std::size_t>(models[t].features.descriptors.rows),
                      static_cast<int>(t));
    }
    if (rows.empty()) return;
    cv::Mat all;
    cv::vconcat(rows, all);
    const DescriptorIndex index(all, labels);
    // The index was built from all the targets as first described, so trimming one model here does
    // not change which twins the next one finds.
    for (TargetModel& model : models) {
        FeatureSet& f = model.features;
        const std::vector<IndexMatch> twins = index.match(f.descriptors);
        std::map<int, std::vector<std::size_t>> byCopy;
        std::map<int, std::size_t> described;
        for (std::size_t i = 0; i < f.keypoints.size(); ++i) {
            // Counts shared features as well, because the budget below is worked out from what the
            // copy held before any were dropped.
            ++described[f.keypoints[i].octave];
            // Matched against the whole index, a feature finds itself; the nearest of another
            // label is its nearest twin.
            if (twins[i].otherLabelDistance > config.sharedFeatureBits)
                byCopy[f.keypoints[i].octave].push_back(i);
        }
        FeatureSet kept;
        std::vector<cv::Mat> keptRows;
        for (auto& [copy, indices] : byCopy) {
            // With 180 described and an overshoot of 1.5 the budget is 120: of 150 survivors the
            // 30 weakest go, while 90 survivors all stay.
            const auto budget =
                static_cast<std::size_t>(std::ceil(described[copy] / config.featureOvershoot));
            // Stable, so features of equal response keep their order and the same input gives the
            // same choice.
            std::stable_sort(indices.begin(), indices.end(), [&f](std::size_t a, std::size_t b) {
                return f.keypoints[a].response > f.keypoints[b].response;
            });
            if (indices.size() > budget) indices.resize(budget);
            // Back to the order of extraction after the cut by strength.
            std::sort(indices.begin(), indices.end());
            for (std::size_t i : indices) {
                kept.keypoints.push_back(f.keypoints[i]);
                keptRows.push_back(f.descriptors.row(static_cast<int>(i)));
            }
        }
        // A target left with nothing keeps an empty descriptor matrix, and `build` then refuses
        // it.
        if (!keptRows.empty()) cv::vconcat(keptRows, kept.descriptors);
        f = std::move(kept);
    }
}

}  // namespace

// Brings the longer side to `kReferenceLongSide`, enlarging small pictures as well as shrinking
// large ones, and keeps the proportions up to rounding. Three-channel input must be red first, or
// the grey weights land on the wrong channels.
cv::Mat referenceGrey(const cv::Mat& picture) {
    cv::Mat grey;
    if (picture.channels() == 3)
        cv::cvtColor(picture, grey, cv::COLOR_RGB2GRAY);
    else
        grey = picture;
    const double scale = static_cast<double>(kReferenceLongSide) / std::max(grey.cols, grey.rows);
    // At least one pixel each way, since a very long, thin picture could round to zero.
    const cv::Size size(std::max(1, static_cast<int>(std::lround(grey.cols * scale))),
                        std::max(1, static_cast<int>(std::lround(grey.rows * scale))));
    cv::Mat resized;
    // Area averaging when shrinking keeps fine print from aliasing; it has no such use when
    // enlarging.
    cv::resize(grey, resized, size, 0.0, 0.0, scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    return resized;
}

// Halves until the shorter side is below 32: 640x480 gives 320x240, 160x120, 80x60 and 40x30, five
// levels in all. A reference already below 32 stays the only level. Level 0 shares the reference's
// pixels rather than copying them.
std::vector<cv::Mat> referencePyramid(const cv::Mat& reference) {
    std::vector<cv::Mat> levels{reference};
    while (std::min(levels.back().cols, levels.back().rows) >= 32) {
        cv::Mat half;
        // This refers into the vector, so it must not be used after the `push_back`, which may
        // move the elements.
        const cv::Mat& last = levels.back();
        cv::resize(last, half, cv::Size(last.cols / 2, last.rows / 2), 0.0, 0.0, cv::INTER_AREA);
        levels.push_back(half);
    }
    return levels;
}

Result<TargetDatabase> TargetDatabase::build(const std::vector<PrintedTarget>& targets,
                                             const TargetDatabaseConfig& config) {
    for (std::size_t i = 0; i < targets.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (targets[i].name == targets[j].name)
                return Error{"target name '" + targets[i].name + "' is used twice"};
    // Each picture is described on its own, so the work is spread over a few threads; the result
    // is the same as in order.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                        std::min<std::size_t>(8, targets.size()));
    // One slot per target, sized beforehand: each thread writes only the slots it drew, so no lock
    // is needed. `optional` is there because a `Result` has no default state.
    std::vector<std::optional<Result<TargetModel>>> described(targets.size());
    // The atomic counter hands each index to exactly one thread, and a thread that finishes early
    // simply draws the next.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < targets.size(); i = next++)
            described[i] = describeTarget(targets[i], config);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    TargetDatabase database;
    // Taken in input order, whichever thread finished first, so a target's index equals its place
    // in `targets`.
    for (std::optional<Result<TargetModel>>& model : described) {
        if (!*model) return model->error();
        database.targets_.push_back(std::move(*model).value());
    }
    keepDistinctiveFeatures(database.targets_, config);
    // Counted again, as a target that had 8 features before may have lost them to its twins.
    for (const TargetModel& model : database.targets_)
        if (model.features.keypoints.size() < 8)
            return Error{"target '" + model.name + "' has too few features of its own to be found"};
    return database;
}

// Checks what `describeTarget` would have ensured, as these models were made elsewhere. Their
// features are stored as given, without a search for twins.
Result<TargetDatabase> TargetDatabase::fromModels(std::vector<TargetModel> models) {
    TargetDatabase database;
    for (TargetModel& model : models) {
        const std::string& name = model.name;
        if (name.empty()) return Error{"a target has no name"};
        // Looks only at the models already taken in, so of two equal names the second is reported.
        if (database.find(name)) return Error{"target name '" + name + "' is used twice"};
        if (!(model.widthMetres > 0.0 && model.widthMetres < 10.0 && model.heightMetres > 0.0 &&
              model.heightOverWidth > 0.0))
            return Error{"target '" + name + "' has no plausible size"};
        if (model.greyLevels.empty() || model.greyLevels.front().type() != CV_8UC1)
            return Error{"target '" + name + "' has no grey picture"};
        const FeatureSet& f = model.features;
        if (f.keypoints.size() < 8 || model.trackPoints.size() < 8 ||
            f.descriptors.rows != static_cast<int>(f.keypoints.size()) || f.descriptors.cols != 32 ||
            f.descriptors.type() != CV_8UC1)
            return Error{"target '" + name + "' has too few or malformed features"};
        // Moved last, because `name` and `f` refer into the model.
        database.targets_.push_back(std::move(model));
    }
    return database;
}

// Gives the target's position in the order it was added; names are unique, so the first hit is the
// only one.
std::optional<std::size_t> TargetDatabase::find(const std::string& name) const {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].name == name) return i;
    return std::nullopt;
}

// The width is passed on unchecked; `describeTarget` refuses an implausible one.
Result<PrintedTarget> loadPrintedTarget(const std::filesystem::path& path, std::string name,
                                        double widthMetres) {
    Result<cv::Mat> bgr = readImageFile(path, ImageBudget::pagePicture());
    if (!bgr) return Error{"cannot read picture: " + bgr.error().message};
    PrintedTarget target{std::move(name), cv::Mat(), widthMetres};
    // The file is read blue first, while `PrintedTarget` and `referenceGrey` expect red first.
    cv::cvtColor(bgr.value(), target.rgb, cv::COLOR_BGR2RGB);
    return target;
}

}  // namespace brindle::vision
