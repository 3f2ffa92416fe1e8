// Small scene behaviours for web links: a binding target that opens a given address (linkScript)
// and an address held for the scene's bindings (objectLink). Addresses leave through the parental
// gate (parental_gate.hpp).
#pragma once

#include <string>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class linkScript : public Component {
  public:
    void OpenLink(const std::string& link);

    static void describe(ClassBuilder<linkScript>& c);
};

class objectLink : public Component {
  public:
    std::string linkStore;

    static void describe(ClassBuilder<objectLink>& c);
};

}  // namespace brindle
