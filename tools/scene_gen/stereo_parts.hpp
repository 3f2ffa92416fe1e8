// The stereo viewer mode's parts of a scene, added to the objects its builder made:
//   StereoView        a canvas of its own above the scene's interface (which the mode hides):
//                     a black backdrop and the eye images LeftEye and RightEye side by side, each
//                     showing the middle of the AR camera's picture at the half screen's shape
//   <camera>          ARVRCamera on the AR camera's object: that camera, StereoView, the eyes and
//                     the render texture the camera draws into while the mode is on
// and the stereo switch: its component gets `_arvrCamera`, the menu beside it the canvas that the
// mode hides, and the scene's stereo button calls its switchARVR.
#pragma once

#include <string>

#include "scene_json.hpp"

namespace brindle::scene_gen {

struct StereoSite {
    std::string camera;        // the AR camera's object, "ARRig/Camera"
    std::string switchObject;  // the object whose component switches the mode
    std::string switchClass;   // that component's class: ShareARmenu or ColoringMenu
    std::string canvasClass;   // the component on the same object that names the hidden canvas
    std::string canvasField;   // and its field
    std::string canvas;        // the scene's interface canvas
    std::string stereoButton;  // the button that switches the mode
};

// `objects`: the scene's top-level objects; throws Failure naming an object that is missing.
void addStereoParts(Json& objects, const StereoSite& site);

// The two scenes' sites: the AR scene's "VR" button (Canvas/ARVR) switches through ShareARmenu
// beside MenuAR; the colouring scene's Canvas/AR/Stereo through ColoringMenu. Both hide "Canvas".
void addBrindleStereoParts(Json& objects);
void addColorMeStereoParts(Json& objects);

}  // namespace brindle::scene_gen
