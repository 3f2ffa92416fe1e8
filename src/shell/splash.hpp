// The start scene: shows the version label, wipes the application data when the data version
// changed, asks for the permissions and hands over to the scene chooser after 2 seconds.
#pragma once

#include <string>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

class splash : public Component {
  public:
    static constexpr const char* PLAYERPREF_VERSION = "Version";

    // Element 1 is the version label and the data version; element 0 is not read.
    std::vector<std::string> versionText;
    Ref<ui::Text> VText;

    static void describe(ClassBuilder<splash>& c);

  protected:
    void awake() override;
    void start() override;

  private:
    Routine OnLoadScene();
    static void resetApplicationData(const std::string& versionLabel);
};

}  // namespace brindle
