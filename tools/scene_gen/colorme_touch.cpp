/*
 * Appends one top-level object whose controlColoring refers to menuControl by path.
 */
#include "colorme_touch.hpp"

#include "scene_json.hpp"

namespace brindle::scene_gen {

void addColorMeTouchParts(Json& objects) {
    objects.push_back(object("ModelTouch", {component("controlColoring", {{"MC", "menuControl"}})}));
}

}  // namespace brindle::scene_gen
