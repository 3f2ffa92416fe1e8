#include "ar_cards/card_presentation.hpp"

#include <algorithm>
#include <cmath>

#include "ar_cards/hierarchy.hpp"
#include "platform/animation.hpp"
#include "platform/animation_clip.hpp"
#include "platform/camera.hpp"
#include "platform/class_registry.hpp"
#include "platform/image_target.hpp"
#include "platform/time.hpp"

namespace brindle {

Transform* CardPresentation::character() {
    if (Transform* upright = childAt(&transform(), {0, 0})) return upright;
    return childAt(&transform(), {1, 0});
}

// Only while the character is still on this card: elsewhere its new parent owns its scale.
bool CardPresentation::onThisCard(const Transform& figure) {
    return figure.parent() && figure.parent()->parent() == &transform();
}

void CardPresentation::awake() {
    auto* target = gameObject().getComponent<ImageTargetBehaviour>();
    if (!target) return;
    Ref<CardPresentation> self(this);
    target->onTargetFound.addListener([self] {
        if (self) self->OnFound();
    });
    target->onTargetLost.addListener([self] {
        if (self) self->OnLost();
    });
}

void CardPresentation::faceCamera(Transform& figure) const {
    const Camera* camera = Camera::main();
    const Transform* holder = figure.parent();
    if (!camera || !holder) return;
    // The camera seen from the holder, flattened onto the holder's ground plane (its x-z plane).
    const Vec3 eye = holder->inverseTransformPoint(camera->transform().position()) - figure.localPosition();
    if (eye.x * eye.x + eye.z * eye.z < 1e-12f) return;  // straight overhead: any turn will do
    // A turn of `yaw` about y takes the model's front (-z) to (-sin yaw, 0, -cos yaw).
    const float yaw = std::atan2(-eye.x, -eye.z) * kRadToDeg;
    figure.setLocalRotation(Quat::angleAxis(yaw, {0, 1, 0}));
}

void CardPresentation::OnFound() {
    Transform* figure = character();
    if (!figure) return;
    if (figure->parent() == childAt(&transform(), {0})) faceCamera(*figure);
    if (growing_.get() != figure) {
        if (growing_) finishScaleIn();
        ownScale_ = figure->localScale();
    }
    growing_ = figure;
    elapsed_ = 0;
    figure->setLocalScale(ownScale_ * kStartScale);
    keepIdle(*figure);
}

void CardPresentation::keepIdle(Transform& figure) {
    auto* animation = componentAt<Animation>(&figure, {0});
    if (!animation) return;
    // The model's own "idle" loop when it has one; older models only carry their default clip.
    std::shared_ptr<AnimationClip> idle = animation->getClip("idle");
    if (!idle) idle = animation->clip();
    if (!idle) return;
    const bool upright = figure.parent() == childAt(&transform(), {0});
    const auto* target = gameObject().getComponent<ImageTargetBehaviour>();
    if (upright && target && target->isTracked() && !animation->isPlaying()) {
        animation->play(idle->name());
    } else if (!upright && animation->isPlaying()) {
        animation->stop();
        idle->sample(animation->transform(), 0.0);
    }
}

void CardPresentation::OnLost() {
    if (growing_) finishScaleIn();
}

void CardPresentation::finishScaleIn() {
    if (growing_ && onThisCard(*growing_)) growing_->setLocalScale(ownScale_);
    growing_ = nullptr;
}

void CardPresentation::update() {
    if (Transform* figure = character()) keepIdle(*figure);
    if (!growing_) return;
    elapsed_ += Time::deltaTime();
    const float u = scaleInSeconds > 0 ? std::min(1.0f, elapsed_ / scaleInSeconds) : 1.0f;
    if (u >= 1.0f || !onThisCard(*growing_)) {
        finishScaleIn();
        return;
    }
    const float eased = 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
    growing_->setLocalScale(ownScale_ * (kStartScale + (1.0f - kStartScale) * eased));
}

void CardPresentation::describe(ClassBuilder<CardPresentation>& c) {
    c.field("scaleInSeconds", &CardPresentation::scaleInSeconds)
        .method("OnFound", &CardPresentation::OnFound)
        .method("OnLost", &CardPresentation::OnLost);
}

}  // namespace brindle
