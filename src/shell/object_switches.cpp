/*
 * These components change the active state of their own object or of objects set in the scene,
 * either on activation or when a binding calls a registered method. They work independently of
 * each other.
 */
#include "shell/object_switches.hpp"

#include "platform/class_registry.hpp"

namespace brindle {

namespace {
// An index past the end or an unset reference is skipped, so a shorter list is harmless.
void setActiveAt(const std::vector<Ref<GameObject>>& objects, size_t index, bool active) {
    if (index < objects.size() && objects[index]) objects[index]->setActive(active);
}
}  // namespace

void OnActive::onEnable() {
    // Without this stop, a wait left from an earlier activation could switch the object off before
    // its full two seconds.
    stopRoutine(pending_);
    pending_ = startRoutine(offLater());
}

Routine OnActive::offLater() {
    co_await seconds(kOffSeconds);
    Off();
}

void OnActive::Off() {
    gameObject().setActive(false);
}

void OnActive::describe(ClassBuilder<OnActive>& c) {
    c.method("Off", &OnActive::Off);
}

void closeOther::onEnable() {
    for (const Ref<GameObject>& other : gm)
        if (other) other->setActive(false);
}

void closeOther::describe(ClassBuilder<closeOther>& c) {
    c.field("gm", &closeOther::gm);
}

void SetActiveModule::SetActiveToggle() {
    // The flag alone decides the next state; the object's real one is not consulted.
    isactive = !isactive;
    gameObject().setActive(isactive);
}

void SetActiveModule::describe(ClassBuilder<SetActiveModule>& c) {
    c.field("isactive", &SetActiveModule::isactive)
        .method("SetActiveToggle", &SetActiveModule::SetActiveToggle);
}

void ObjectOff::describe(ClassBuilder<ObjectOff>& c) {
    c.method("ThisOff", &ObjectOff::ThisOff);
}

void backGallery::ViewPlayer() {
    setActiveAt(galleryMenu, 0, false);
    setActiveAt(galleryMenu, 1, true);
    setActiveAt(galleryMenu, 2, true);
    setActiveAt(galleryMenu, 3, false);
}

void backGallery::describe(ClassBuilder<backGallery>& c) {
    c.field("galleryMenu", &backGallery::galleryMenu).method("ViewPlayer", &backGallery::ViewPlayer);
}

}  // namespace brindle
