#include "vision/target_database.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "vision/image_file.hpp"

namespace brindle::vision {
namespace {

constexpr int kMaxPictureSide = 8192;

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

Result<TargetModel> describeTarget(const PrintedTarget& target, const TargetDatabaseConfig& config) {
    if (target.name.empty()) return Error{"a target has no name"};
    if (target.rgb.empty() || (target.rgb.type() != CV_8UC3 && target.rgb.type() != CV_8UC1))
        return Error{"target '" + target.name + "' has no 8-bit picture"};
    if (target.rgb.cols > kMaxPictureSide || target.rgb.rows > kMaxPictureSide || target.rgb.cols < 16 ||
        target.rgb.rows < 16)
        return Error{"target '" + target.name + "' has an implausible picture size"};
    if (!(target.widthMetres > 0.0 && target.widthMetres < 10.0))
        return Error{"target '" + target.name + "' needs a physical width between 0 and 10 m"};

    TargetModel model;
    model.name = target.name;
    model.widthMetres = target.widthMetres;
    model.heightOverWidth = static_cast<double>(target.rgb.rows) / target.rgb.cols;
    model.heightMetres = target.widthMetres * model.heightOverWidth;
    model.greyLevels.push_back(referenceGrey(target.rgb));
    while (std::min(model.greyLevels.back().cols, model.greyLevels.back().rows) >= 32) {
        cv::Mat half;
        const cv::Mat& last = model.greyLevels.back();
        cv::resize(last, half, cv::Size(last.cols / 2, last.rows / 2), 0.0, 0.0, cv::INTER_AREA);
        model.greyLevels.push_back(half);
    }
    model.rating = rateTargetPicture(target.rgb, config.rating);
    if (config.rejectPoorTargets && !model.rating.passes)
        return Error{"target '" + target.name + "' would track badly: " + model.rating.reason};
    model.features = extractTargetFeatures(model.greyLevels.front(), config.features);
    model.trackPoints = chooseTrackPoints(model.greyLevels.front(), config.maxTrackPoints);
    if (model.features.keypoints.size() < 8 || model.trackPoints.size() < 8)
        return Error{"target '" + target.name + "' has too little texture to be found"};
    return model;
}

}  // namespace

cv::Mat referenceGrey(const cv::Mat& picture) {
    cv::Mat grey;
    if (picture.channels() == 3)
        cv::cvtColor(picture, grey, cv::COLOR_RGB2GRAY);
    else
        grey = picture;
    const double scale = static_cast<double>(kReferenceLongSide) / std::max(grey.cols, grey.rows);
    const cv::Size size(std::max(1, static_cast<int>(std::lround(grey.cols * scale))),
                        std::max(1, static_cast<int>(std::lround(grey.rows * scale))));
    cv::Mat resized;
    cv::resize(grey, resized, size, 0.0, 0.0, scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    return resized;
}

Result<TargetDatabase> TargetDatabase::build(const std::vector<PrintedTarget>& targets,
                                             const TargetDatabaseConfig& config) {
    TargetDatabase database;
    for (const PrintedTarget& target : targets) {
        const bool duplicate = std::any_of(database.targets_.begin(), database.targets_.end(),
                                           [&target](const TargetModel& m) { return m.name == target.name; });
        if (duplicate) return Error{"target name '" + target.name + "' is used twice"};
        Result<TargetModel> model = describeTarget(target, config);
        if (!model) return model.error();
        database.targets_.push_back(std::move(model).value());
    }
    return database;
}

std::optional<std::size_t> TargetDatabase::find(const std::string& name) const {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].name == name) return i;
    return std::nullopt;
}

Result<PrintedTarget> loadPrintedTarget(const std::filesystem::path& path, std::string name,
                                        double widthMetres) {
    Result<cv::Mat> bgr = readImageFile(path, ImageBudget::pagePicture());
    if (!bgr) return Error{"cannot read picture: " + bgr.error().message};
    PrintedTarget target{std::move(name), cv::Mat(), widthMetres};
    cv::cvtColor(bgr.value(), target.rgb, cv::COLOR_BGR2RGB);
    return target;
}

}  // namespace brindle::vision
