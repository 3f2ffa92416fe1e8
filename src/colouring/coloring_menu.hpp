// ColoringMenu: the colouring scene's menu, on the scene object "menuControl".
//
// It owns the scene's click sound `cliks` (the gallery and the scene's small behaviours play
// it too), switches the background music (the audio source on its own object other than
// `cliks`) and the click sound off and on, opens and closes the gallery view, turns every
// model between its page's upright holder (child 1) and turned holder (child 2), and leaves
// the scene.
//
// The layout it relies on: `Object3dList[k]` is the model of page target `MarkerList[k]`;
// child k of `galleryParent` is the gallery holder of model k. Opening the gallery moves the
// first 26 models into their gallery holders with their renderers on; closing puts every model
// back upright on its page with its renderers off (hidden until the page is found again),
// whatever `rotated` says, and leaves `rotated` as it was.
//
// Leaving: the setting "menu" names the scene last started from the chooser; when it is not
// "ColorMe" the colouring scene was opened from the AR scene and leaving goes back to
// "Brindle", otherwise to "menu". In the stereo viewer mode `BackMenu` only leaves the mode.
//
// The stereo viewer switch (coloring_menu_stereo.cpp) is the stereo button `arvrbtn`: `VRMode`
// flips at once, false with every load of the scene; two frames later (stereo_switch.hpp) the
// stereo view `_arvrCamera` is shown with `ARCanvas` hidden, or hidden with it shown again.
// The stereo view hides the scene's Back button with its canvas: there the back key does what
// `BackMenu` does (leaves the view), and the scene's exit hint ignores the key meanwhile.
#pragma once

#include <string>
#include <vector>

#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "stereo/arvr_camera.hpp"

namespace brindle {

class ColoringMenu : public Component {
  public:
    static constexpr int kGallerySlots = 26;

    std::vector<Ref<GameObject>> Menu;  // 0: the AR interface, 1: the gallery interface
    Ref<AudioSource> cliks;
    std::vector<Ref<Transform>> Object3dList;
    std::vector<Ref<Transform>> MarkerList;
    Ref<Transform> galleryParent;
    Ref<Camera> camera;
    Ref<GameObject> arvrbtn;
    Ref<GameObject> Panelgallery;
    bool rotated = false;
    Ref<ARVRCamera> _arvrCamera;
    Ref<GameObject> ARCanvas;
    bool VRMode = false;

    void openGallery();
    void ClosedGallery();
    // `gm` is the mute indicator, shown while the sound is off.
    void mute(GameObject* gm);
    void BackMenu();
    void rotate90degree();

    void switchARVR();
    Routine SwitcherXRSettings(bool isEnabled, std::string deviceName);
    void CameraGlass();
    void NormalCam();

    void playClick() const;
    // The background music: the audio source on this object that is not the click sound.
    AudioSource* music() const;
    // The scene `BackMenu` goes to for the setting "menu".
    static const char* leavingScene(const std::string& menuSetting);

    static void describe(ClassBuilder<ColoringMenu>& c);

  protected:
    void start() override;
    void onGUI() override;
};

}  // namespace brindle
