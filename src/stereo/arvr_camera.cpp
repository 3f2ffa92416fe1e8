/*
 * Keeps three parts of the stereo view in step: the view object's active state, the camera's
 * render target and the two eye images. Both switch methods set these outright rather than
 * toggling them, so a repeated call leaves the same state. References are tested one by one, so an
 * unset one does not stop the rest from switching.
 */
#include "stereo/arvr_camera.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

// The camera's target is left as it is here; only the two switch methods set it.
void ARVRCamera::awake() {
    if (_stereoscopicView) _stereoscopicView->setActive(false);
    for (const Ref<ui::RawImage>& eye : {_leftEye, _rightEye})
        if (eye && _renderTexture) eye->setTexture(_renderTexture);
    showEyes(false);
}

void ARVRCamera::showEyes(bool shown) {
    if (_leftEye) _leftEye->setEnabled(shown);
    if (_rightEye) _rightEye->setEnabled(shown);
}

void ARVRCamera::ActivateStereoscopicView() {
    if (_stereoscopicView) _stereoscopicView->setActive(true);
    if (_camera)
        _camera->setTargetTexture(_renderTexture);
    else
        logWarning("ARVRCamera: no camera to draw the stereo view");
    showEyes(true);
}

void ARVRCamera::DeactivateStereoscopicView() {
    if (_stereoscopicView) _stereoscopicView->setActive(false);
    if (_camera) _camera->setTargetTexture(nullptr);
    showEyes(false);
}

void ARVRCamera::describe(ClassBuilder<ARVRCamera>& c) {
    c.field("_camera", &ARVRCamera::_camera)
        .field("_stereoscopicView", &ARVRCamera::_stereoscopicView)
        .field("_renderTexture", &ARVRCamera::_renderTexture)
        .field("_leftEye", &ARVRCamera::_leftEye)
        .field("_rightEye", &ARVRCamera::_rightEye)
        .method("ActivateStereoscopicView", &ARVRCamera::ActivateStereoscopicView)
        .method("DeactivateStereoscopicView", &ARVRCamera::DeactivateStereoscopicView);
}

}  // namespace brindle
