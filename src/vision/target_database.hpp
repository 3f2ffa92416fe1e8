// The target database: every printed target the tracker can find, described once when it is built.
//
// For each target it keeps the name, the physical size and aspect ratio, a grey reference copy at
// the tracker's working size (with a pyramid of halved copies for template alignment), the points
// followed while tracking, its binary features, and its rating. Features that another target has
// too (nearly the same descriptor) are left out: they could only ever vote for the wrong card. Building fails
// when a target is malformed or, unless asked otherwise, when its rating fails, so that content which would
// track badly is caught before it ships.
//
// Use: `TargetDatabase::build(targets)`, check the result, hand it to a `Tracker`. The database is
// immutable after building and may be shared between threads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "base/result.hpp"
#include "vision/camera_model.hpp"
#include "vision/orb_features.hpp"
#include "vision/printed_target.hpp"
#include "vision/target_rating.hpp"

namespace brindle::vision {

// Longer side, in pixels, of the reference copy every target is described at.
constexpr int kReferenceLongSide = 480;

// A grey copy of a picture (RGB or grey) scaled so its longer side is `kReferenceLongSide`.
cv::Mat referenceGrey(const cv::Mat& picture);
// The reference copy followed by its halved copies, down to one whose shorter side is under 32.
std::vector<cv::Mat> referencePyramid(const cv::Mat& reference);

struct TargetModel {
    std::string name;
    double widthMetres = 0.0;
    double heightMetres = 0.0;
    double heightOverWidth = 0.0;
    std::vector<cv::Mat> greyLevels;       // level 0 is the reference copy; each next level is halved
    std::vector<cv::Point2f> trackPoints;  // in reference pixels
    FeatureSet features;                   // keypoints in reference pixels
    TargetRating rating;

    cv::Size referenceSize() const { return greyLevels.front().size(); }
};

struct TargetDatabaseConfig {
    bool rejectPoorTargets = true;
    RatingThresholds rating;
    TargetFeatureConfig features;
    int maxTrackPoints = 72;
    // A feature with one of another target this close (bits of 256) is no evidence for either:
    // the border pattern every card shares. Such features are dropped and the copy's budget goes
    // to the next-strongest features of its own, which tell the targets apart.
    int sharedFeatureBits = 24;
    double featureOvershoot = 1.5;  // features described per copy, over what is kept
};

class TargetDatabase {
  public:
    // Describes every target (the pictures in parallel), then keeps the features that tell it
    // from the others.
    static Result<TargetDatabase> build(const std::vector<PrintedTarget>& targets,
                                        const TargetDatabaseConfig& config = {});
    // A database of targets described before (read back from a file); fails on a duplicate name
    // or on a model that does not hold together.
    static Result<TargetDatabase> fromModels(std::vector<TargetModel> models);

    std::size_t size() const { return targets_.size(); }
    const TargetModel& target(std::size_t index) const { return targets_[index]; }
    std::optional<std::size_t> find(const std::string& name) const;

  private:
    std::vector<TargetModel> targets_;
};

// Reads a picture file as a printed target of the given physical width; a picture over
// ImageBudget::pagePicture() is refused from its header, before it is decoded.
Result<PrintedTarget> loadPrintedTarget(const std::filesystem::path& path, std::string name,
                                        double widthMetres);

}  // namespace brindle::vision
