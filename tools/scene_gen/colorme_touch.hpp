// The touch parts of the colouring scene: "ModelTouch", always active, carries controlColoring
// over the colouring menu's models, so one finger turns them and two fingers zoom them.
#pragma once

#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

void addColorMeTouchParts(nlohmann::json& objects);

}  // namespace brindle::scene_gen
