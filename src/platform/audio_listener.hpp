// AudioListener: the ears of the scene. Sound is heard while an enabled listener is active;
// disabling it silences every source (they keep playing on). volume and pause act on the
// output as a whole, for every listener.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class AudioListener final : public Component {
  public:
    static float volume();
    static void setVolume(float volume);
    static bool pause();
    static void setPause(bool paused);

    static void describe(ClassBuilder<AudioListener>& c);

  protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace brindle
