// OpenGallery: the saved-model gallery, drawn in the immediate-mode interface pass.
//
// A "Main Menu" button in the top-right corner loads the scene "MainMenu"; one button per
// "*.quil" picture of the gallery folder stacks down the left edge, each a tenth of the screen
// high. Pressing a picture's button shows the model under the scene object "AstronautParent"
// (its child 0) and puts the picture on `mainMaterial` as its main texture.
//
// The gallery folder is the persistent data folder + "/Gallery/" on Android and iOS, the
// application data path + "/Gallery/" elsewhere; it is created when missing and listed before
// the first frame and whenever count() runs. Nothing in the system writes ".quil" files.
// One picture loads at a time: a press while a load runs is refused with a log line, and a
// load that fails logs and leaves `mainMaterial` as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/material.hpp"
#include "platform/routine.hpp"
#include "platform/web.hpp"

namespace brindle {

class OpenGallery : public Component {
  public:
    std::string thumbTexPath;
    std::vector<std::string> nameObject;
    WebOperation wwwData;
    std::shared_ptr<Material> mainMaterial;

    void count();
    Routine changeMaterial(int pos);

    static void describe(ClassBuilder<OpenGallery>& c);

  protected:
    void start() override;
    void onGUI() override;
};

}  // namespace brindle
