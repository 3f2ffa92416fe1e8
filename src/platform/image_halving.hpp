// A decoded picture made no larger than it is drawn: halved (each pixel the mean of a 2 x 2
// block, as a mipmap level is made) until its long side is at most a given size.
//
// Scene textures are drawn far smaller than some of the files they come from (a colouring page is
// printed at 2480 x 3508, 35 MB of RGBA, and never covers more than a window), and the object
// model keeps every texture's pixels in memory besides the GPU's copy; halving at load keeps both
// copies at the size that is drawn. Halving, not an arbitrary scale, so that fine line art keeps
// its strokes instead of losing every other one.
#pragma once

#include "platform/image_codec.hpp"

namespace brindle {

// The picture halved as often as its long side is over `largestSide` (> 0); an odd row or column
// at the end is averaged into its neighbour's block. A picture that fits comes back unchanged.
Image halvedToFit(Image image, int largestSide);

// The size halvedToFit gives a picture of `width` x `height`, known before it is decoded.
struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(PictureSize, PictureSize) = default;
};
PictureSize halvedSizeToFit(PictureSize size, int largestSide);

}  // namespace brindle
