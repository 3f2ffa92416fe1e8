/*
 * Exposes an image target's members to the class registry by name, and turns tracking reports
 * addressed by database name into one event per change of state.
 */
#include "platform/image_target.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/scene.hpp"

namespace brindle {

void ImageTargetBehaviour::describe(ClassBuilder<ImageTargetBehaviour>& c) {
    c.field("targetName", &ImageTargetBehaviour::targetName)
        .field("onTargetFound", &ImageTargetBehaviour::onTargetFound)
        .field("onTargetLost", &ImageTargetBehaviour::onTargetLost)
        .property("aspectRatio", &ImageTargetBehaviour::aspectRatio, &ImageTargetBehaviour::setAspectRatio);
}

void ImageTargetBehaviour::setTracked(bool tracked) {
    // A repeated report stops here, so listeners don't run twice.
    if (tracked == tracked_) return;
    // Stored before the event is raised, so a listener that asks isTracked() gets the new state.
    tracked_ = tracked;
    logInfo("target '" + databaseName() + "' " + (tracked ? "found" : "lost"));
    (tracked ? onTargetFound : onTargetLost).invoke();
}

int ImageTargetBehaviour::setTrackedByName(std::string_view targetDatabaseName, bool tracked) {
    int n = 0;
    for (auto* t : findObjectsOfType<ImageTargetBehaviour>(true)) {
        if (t->databaseName() != targetDatabaseName) continue;
        t->setTracked(tracked);
        // Several targets may share a name; each match counts.
        ++n;
    }
    return n;
}

}  // namespace brindle
