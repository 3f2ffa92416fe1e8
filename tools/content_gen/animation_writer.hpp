// The figure's looping clips as JSON: "anim2" (the greeting, one of the animation styles) and
// "idle" (breathing and a gentle sway while the figure waits):
// {"name":"anim2","length":s,"wrap":"loop","tracks":[{"path":"Body/ArmR",
//  "property":"localPosition"|"localEulerAngles"|"localScale","keys":[[t,x,y,z],...]}]}.
// Paths are relative to the model root (the object that plays the clip); Euler angles are in
// degrees, applied z, then x, then y. Every track has keys at 0 and at the clip's length with the
// same value, so the loop has no jump.
#pragma once

#include "content_gen/figure_builder.hpp"
#include "content_gen/json_io.hpp"

namespace brindle::content {

inline constexpr double kAnimationSeconds = 2.0;
inline constexpr double kIdleSeconds = 4.0;

Json buildAnimationClip(const Figure& figure, AnimationStyle style);
// The body sways a few degrees about the hips while the legs turn back, so the feet stay put; the
// head leans against the sway and nods slightly, and the arms lift and fall twice a cycle, as
// with breathing.
Json buildIdleClip();

// The hierarchy path of a part below the model root ("Body", "Body/Head", ...).
std::string partPath(Part part);

}  // namespace brindle::content
