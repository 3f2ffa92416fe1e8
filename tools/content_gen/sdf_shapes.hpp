// Signed distances of the figures' solids (negative inside, in figure units) and the smooth union
// that blends them into one surface. The distances are exact or close bounds, good enough for
// meshing: the isosurface only needs the sign and a smooth field near the surface.
#pragma once

#include "content_gen/character_catalog.hpp"

namespace brindle::content {

// The distance to one solid in its rest place, set up once for the many points it is asked for.
// A fitted solid is drawn out along z to the figure's middle plane (z = 0), the way a stripe or
// badge in front of the chest reaches back onto the body however far it stands off.
class SolidDistance {
  public:
    explicit SolidDistance(const Shape& shape);

    // Exact (or a close bound) within `kNear` of the solid's bounding sphere; further away a
    // lower bound, still more than kNear, which is all the blending and the sign need.
    double operator()(const Vec3& p) const;
    static constexpr double kNear = 0.06;

  private:
    double exact(const Vec3& p) const;

    Shape shape_;
    double cosRoll_, sinRoll_, reach_, back_;
    Vec3 half_;
};

// Smooth minimum of two distances: equal to min(a, b) where they differ by more than `k`, a
// rounded fillet of about k / 4 where they meet. k = 0 is the plain minimum.
double smoothMin(double a, double b, double k);

}  // namespace brindle::content
