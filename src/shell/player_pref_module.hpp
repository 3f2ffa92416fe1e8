// A button's way to forget everything the settings store holds.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class PlayerPrefModule : public Component {
  public:
    void DeleteAllPlayPref();

    static void describe(ClassBuilder<PlayerPrefModule>& c);
};

}  // namespace brindle
