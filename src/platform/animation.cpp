/*
 * Plays one clip at a time on the object. Both play() forms end in begin(), which sets the state
 * that update() then advances: the clip, its elapsed time and the frame it began in. A null
 * `playing_` means that nothing runs.
 */
#include "platform/animation.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"
#include "platform/time.hpp"

namespace brindle {

std::shared_ptr<AnimationClip> Animation::getClip(std::string_view name) const {
    // The default clip wins over one of the same name in the list.
    if (clip_ && clip_->name() == name) return clip_;
    for (const auto& c : clips_)
        if (c && c->name() == name) return c;
    return nullptr;
}

bool Animation::play() {
    if (!clip_) return false;
    begin(clip_);
    return true;
}

bool Animation::play(std::string_view name) {
    auto c = getClip(name);
    if (!c) {
        logWarning("animation on '" + gameObject().path() + "' has no clip '" + std::string(name) + "'");
        return false;
    }
    begin(std::move(c));
    return true;
}

void Animation::begin(std::shared_ptr<AnimationClip> clip) {
    playing_ = std::move(clip);
    elapsed_ = 0;
    startFrame_ = Time::frameCount();
    // The first pose shows at once, without waiting for update().
    playing_->sample(transform(), 0);
}

void Animation::playFromBinding(std::string name) {
    play(name);
}

void Animation::stop() {
    playing_ = nullptr;
}

void Animation::onEnable() {
    if (playAutomatically_ && clip_) play();
}

void Animation::update() {
    if (!playing_) return;
    // In the starting frame the time stays 0, so the clip does not skip ahead by a delta from
    // before it began.
    if (Time::frameCount() != startFrame_) elapsed_ += Time::deltaTime();
    playing_->sample(transform(), playing_->clipTime(elapsed_));
    // Tested after sampling, so the end pose is set before the clip is let go.
    if (playing_->finishedAt(elapsed_)) playing_ = nullptr;
}

void Animation::describe(ClassBuilder<Animation>& c) {
    c.property<bool>("enabled", &Animation::enabled, &Animation::setEnabled)
        .field("clip", &Animation::clip_)
        .field("clips", &Animation::clips_)
        .field("playAutomatically", &Animation::playAutomatically_)
        .method("Play", &Animation::playFromBinding)
        .method("Stop", &Animation::stop);
}

}  // namespace brindle
