/*
 * Switches the content below an image target through two handlers bound to its found and lost
 * events. awake() subscribes them, start() sets the hidden state and then catches up with a target
 * that is already tracked, and from then on the events drive the changes.
 */
#include "interaction/image_tracker_showcase.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/collider.hpp"
#include "platform/renderer.hpp"
#include "platform/transform.hpp"

namespace brindle {

void ImageTrackerShowcase::awake() {
    _imageTarget = gameObject().getComponent<ImageTargetBehaviour>();
    if (!_imageTarget) {
        logError("ImageTrackerShowcase '" + gameObject().path() + "': no image target on the object");
        return;
    }
    // The listeners capture this reference and test it before each call, so they do nothing once
    // it no longer refers to a component.
    Ref<ImageTrackerShowcase> self(this);
    _imageTarget->onTargetFound.addListener([self] {
        if (self) self->OnTracked();
    });
    _imageTarget->onTargetLost.addListener([self] {
        if (self) self->OnUntracked();
    });
}

void ImageTrackerShowcase::start() {
    if (GameObject* found = GameObject::find("logo")) logo = found;
    // The logo must be looked up before this call, since both handlers switch it. Hiding comes
    // first and a tracked target is shown again afterwards; the other way round, a target found
    // early would stay hidden.
    OnUntracked();
    if (_imageTarget && _imageTarget->isTracked()) OnTracked();
}

void ImageTrackerShowcase::showContent(bool shown) {
    for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(true)) r->setEnabled(shown);
    for (Collider* c : gameObject().getComponentsInChildren<Collider>(true)) c->setEnabled(shown);
}

void ImageTrackerShowcase::OnTracked() {
    showContent(true);
    if (isShowcase()) {
        if (AS) AS->setEnabled(false);
        if (Panel) Panel->setActive(true);
        if (!AS || !Panel) logError("ImageTrackerShowcase '" + gameObject().path() + "': needs AS and Panel");
    }
    if (transform().childCount() > 0) transform().child(0).gameObject().setActive(true);
    if (logo) logo->setActive(false);
}

void ImageTrackerShowcase::OnUntracked() {
    showContent(false);
    // The audio source and the panel change only when both are set, whereas OnTracked() switches
    // whichever is there and logs the gap.
    if (isShowcase() && AS && Panel) {
        AS->setEnabled(true);
        Panel->setActive(false);
    }
    if (logo) logo->setActive(true);
    if (transform().childCount() > 0) transform().child(0).gameObject().setActive(false);
}

void ImageTrackerShowcase::describe(ClassBuilder<ImageTrackerShowcase>& c) {
    c.field("Panel", &ImageTrackerShowcase::Panel)
        .field("AS", &ImageTrackerShowcase::AS)
        .field("logo", &ImageTrackerShowcase::logo)
        .method("OnTracked", &ImageTrackerShowcase::OnTracked)
        .method("OnUntracked", &ImageTrackerShowcase::OnUntracked);
}

}  // namespace brindle
