// OpenCV writes its own warnings ("[ WARN:0@0.012] global cap_v4l.cpp ...") to standard error, in
// its own format and beside the program's log; every failure they tell of also comes back to the
// caller, which reports it through the program's log. An executable that uses OpenCV calls
// silenceOpenCvLog() at start, so that only the program's own lines are seen. A person debugging
// OpenCV itself still gets its lines by setting OPENCV_LOG_LEVEL.
#pragma once

#include <cstdlib>

#include <opencv2/core/utils/logger.hpp>

namespace brindle::vision {

inline void silenceOpenCvLog() {
    if (const char* asked = std::getenv("OPENCV_LOG_LEVEL"); asked != nullptr && *asked != '\0') return;
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}

}  // namespace brindle::vision
