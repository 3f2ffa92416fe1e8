// ARVRCamera: the stereo view for a head-mounted phone holder. While it is on, the AR camera
// draws into `_renderTexture` instead of the screen and the two eye images of `_stereoscopicView`
// show that texture side by side; off, the camera draws to the screen and the view is hidden.
//
// At creation the view is hidden and the eyes are off. The eyes are also pointed at
// `_renderTexture` then: a scene file gives every field its own copy of a texture described in
// place, so the eyes would otherwise show a texture nothing draws into.
//
// Who switches it: ShareARmenu in the AR scene and ColoringMenu in the colouring scene, two
// frames after their stereo button (stereo_switch.hpp).
#pragma once

#include <memory>

#include "platform/camera.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/texture.hpp"
#include "platform/ui_image.hpp"

namespace brindle {

class ARVRCamera : public Component {
  public:
    Ref<Camera> _camera;
    Ref<GameObject> _stereoscopicView;
    std::shared_ptr<RenderTexture> _renderTexture;
    Ref<ui::RawImage> _leftEye;
    Ref<ui::RawImage> _rightEye;

    void ActivateStereoscopicView();
    void DeactivateStereoscopicView();

    static void describe(ClassBuilder<ARVRCamera>& c);

  protected:
    void awake() override;

  private:
    void showEyes(bool shown);
};

}  // namespace brindle
