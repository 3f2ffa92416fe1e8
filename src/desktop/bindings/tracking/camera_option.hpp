// The camera option string of the command line (`--camera`), parsed:
//   virtual             the virtual desk touring every card and page of the content
//   virtual:SEQUENCE    another scripted virtual-desk sequence (desk_sequences.hpp)
//   device:N            V4L2 camera number N (/dev/videoN)
//   file:PATH           a video file
//   folder:PATH         a folder of still images, in file-name order
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace brindle::tracking {

struct CameraOption {
    enum class Kind { Virtual, Device, File, Folder };
    Kind kind = Kind::Virtual;
    std::string sequence = "tour";  // Virtual
    int deviceIndex = 0;            // Device
    std::string path;               // File, Folder
};

// A malformed or unknown option comes back as an error that quotes it.
Result<CameraOption> parseCameraOption(std::string_view text);

}  // namespace brindle::tracking
