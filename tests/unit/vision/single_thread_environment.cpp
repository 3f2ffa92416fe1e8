// The vision tests run OpenCV on one thread: CI runs the test processes side by side on two cores,
// where a thread pool in every process only adds contention.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

class SingleThreadedOpenCv : public ::testing::Environment {
  public:
    void SetUp() override { cv::setNumThreads(1); }
};

[[maybe_unused]] const ::testing::Environment* const kSingleThreaded =
    ::testing::AddGlobalTestEnvironment(new SingleThreadedOpenCv);

}  // namespace
