/*
 * Appends a ModelTouch object whose controlAR component refers to MainControl by name.
 */
#include "brindle_touch.hpp"

#include "scene_json.hpp"

namespace brindle::scene_gen {

void addBrindleTouchParts(Json& objects) {
    objects.push_back(object("ModelTouch", {component("controlAR", {{"MC", "MainControl"}})}));
}

}  // namespace brindle::scene_gen
