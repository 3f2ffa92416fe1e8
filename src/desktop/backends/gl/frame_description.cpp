#include "desktop/backends/gl/frame_description.hpp"

namespace brindle::gl {

UvTransform UvTransform::make(bool flipU, bool flipV, int quarterTurns) {
    // Exact quarter-turn sines and cosines keep the corners of the picture on whole texels.
    static constexpr float kCos[4] = {1, 0, -1, 0};
    static constexpr float kSin[4] = {0, 1, 0, -1};
    // Showing the picture turned by +n means sampling it turned by -n.
    const int turn = (4 - ((quarterTurns % 4) + 4) % 4) % 4;
    Mat4 rotation = Mat4::identity();
    rotation.at(0, 0) = kCos[turn];
    rotation.at(0, 1) = -kSin[turn];
    rotation.at(1, 0) = kSin[turn];
    rotation.at(1, 1) = kCos[turn];
    const Mat4 mirror = Mat4::scale({flipU ? -1.0f : 1.0f, flipV ? -1.0f : 1.0f, 1});
    const Mat4 toCentre = Mat4::translate({-0.5f, -0.5f, 0});
    const Mat4 fromCentre = Mat4::translate({0.5f, 0.5f, 0});
    return {fromCentre * mirror * rotation * toCentre};
}

}  // namespace brindle::gl
