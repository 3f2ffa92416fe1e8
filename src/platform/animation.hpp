// Animation: plays animation clips by name on its object and the objects below it.
//
// The clips it knows are `clip` (the default) and `clips`. play() starts one from its
// beginning; from then on each update advances it by the frame's delta time (not in the frame it
// was started in) and sets the keyed properties. A clip that plays once stops at its end, with
// its last pose kept. With playAutomatically the default clip starts whenever the component
// becomes active and enabled.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation_clip.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class Animation final : public Component {
  public:
    std::shared_ptr<AnimationClip> clip() const { return clip_; }
    void setClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }
    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return clips_; }
    void addClip(std::shared_ptr<AnimationClip> clip) { clips_.push_back(std::move(clip)); }
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool p) { playAutomatically_ = p; }

    // A known clip by name, or null.
    std::shared_ptr<AnimationClip> getClip(std::string_view name) const;
    // Plays the default clip; false when there is none.
    bool play();
    // False, with a log line, for a name it does not know.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const { return playing_ && playing_->name() == name; }
    // Seconds since the playing clip started.
    double time() const { return elapsed_; }

    static void describe(ClassBuilder<Animation>& c);

  protected:
    void onEnable() override;
    void update() override;

  private:
    void begin(std::shared_ptr<AnimationClip> clip);
    // Scene bindings call methods without a result.
    void playFromBinding(std::string name);

    std::shared_ptr<AnimationClip> clip_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    bool playAutomatically_ = true;
    std::shared_ptr<AnimationClip> playing_;
    double elapsed_ = 0;
    uint64_t startFrame_ = 0;
};

}  // namespace brindle
