// A half-line in world space, as cameras cast them from screen points.
#pragma once

#include "platform/math.hpp"

namespace brindle {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace brindle
