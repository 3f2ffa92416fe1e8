/*
 * Enters the interaction components in a class registry, each under a string equal to its class
 * name, by way of one function handed over as a group.
 */
#include "interaction/register_interaction.hpp"

#include "interaction/control_3d.hpp"
#include "interaction/control_ar.hpp"
#include "interaction/control_coloring.hpp"
#include "interaction/image_tracker_showcase.hpp"
#include "interaction/showcase_module.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
void addInteractionClasses(ClassRegistry& registry) {
    registry.add<control3D>("control3D");
    registry.add<controlAR>("controlAR");
    registry.add<controlColoring>("controlColoring");
    registry.add<ImageTrackerShowcase>("ImageTrackerShowcase");
    registry.add<ShowcaseModule>("ShowcaseModule");
}
}  // namespace

void registerInteractionClasses(ClassRegistry& registry) {
    // Passes the function instead of calling it, which leaves repeated registration to addGroup().
    registry.addGroup(addInteractionClasses);
}

}  // namespace brindle
