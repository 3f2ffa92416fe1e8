// A printed image target: the picture as printed, its name and its physical width.
#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace brindle::vision {

struct PrintedTarget {
    std::string name;
    cv::Mat rgb;  // CV_8UC3, red first
    double widthMetres = 0.0;

    double heightMetres() const { return rgb.empty() ? 0.0 : widthMetres * rgb.rows / rgb.cols; }
};

}  // namespace brindle::vision
