/*
 * Passes a binding's address to ParentalGate::openLink, so its scheme check and optional question
 * apply; objectLink only holds a string.
 */
#include "shell/scene_links.hpp"

#include "platform/class_registry.hpp"
#include "shell/parental_gate.hpp"

namespace brindle {

void linkScript::OpenLink(const std::string& link) {
    ParentalGate::openLink(link);
}

void linkScript::describe(ClassBuilder<linkScript>& c) {
    c.method("OpenLink", &linkScript::OpenLink);
}

void objectLink::describe(ClassBuilder<objectLink>& c) {
    c.field("linkStore", &objectLink::linkStore);
}

}  // namespace brindle
