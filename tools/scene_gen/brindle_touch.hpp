// The touch parts of the AR card scene: "ModelTouch", always active, carries controlAR, so one
// finger turns and two fingers zoom the characters on their cards and in the library view alike.
#pragma once

#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

void addBrindleTouchParts(nlohmann::json& objects);

}  // namespace brindle::scene_gen
