// AudioDesc: the narration player of the AR scene's library display and its mute switch.
//
// `AS` plays the description narration, `AC[i]` is the narration clip of character i (filled by
// the language manager), `child` is the mute indicator on the narration button. The mute state
// is remembered under the settings key "muteDesc" ("false": heard, anything else, the missing
// key included: muted), read before the first frame and written by SoundDescMute() only.
// Muting is possible only while a narration is audible; a press at any other time unmutes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio_source.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class AudioDesc : public Component {
  public:
    static inline Ref<AudioDesc> instance;
    static constexpr const char* kMuteKey = "muteDesc";

    Ref<AudioSource> AS;
    std::vector<std::shared_ptr<AudioClip>> AC;
    Ref<GameObject> child;
    std::string sounDescbool;

    void SoundDescMute();

    static void describe(ClassBuilder<AudioDesc>& c);

  protected:
    void start() override;

  private:
    void showIndicator(bool shown) const;
};

}  // namespace brindle
