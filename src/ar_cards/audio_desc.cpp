/*
 * Restores the narration's mute state at start and flips it on a button press, keeping the audio
 * source, the indicator and the stored setting in step.
 */
#include "ar_cards/audio_desc.hpp"

#include "platform/class_registry.hpp"
#include "platform/settings.hpp"

namespace brindle {

void AudioDesc::start() {
    instance = this;
    sounDescbool = SettingsStore::current().getString(kMuteKey);
    const bool heard = sounDescbool == "false";
    showIndicator(!heard);
    if (AS) AS->setMute(!heard);
}

void AudioDesc::SoundDescMute() {
    // A press while the clip is heard stores "true"; the next one finds the source muted, so
    // audible is false and "false" is stored.
    const bool audible = AS && AS->isPlaying() && AS->clip() && !AS->mute();
    if (AS) AS->setMute(audible);
    showIndicator(audible);
    sounDescbool = audible ? "true" : "false";
    SettingsStore::current().setString(kMuteKey, sounDescbool);
}

void AudioDesc::showIndicator(bool shown) const {
    if (child) child->setActive(shown);
}

void AudioDesc::describe(ClassBuilder<AudioDesc>& c) {
    c.field("AS", &AudioDesc::AS)
        .field("AC", &AudioDesc::AC)
        .field("child", &AudioDesc::child)
        .method("SoundDescMute", &AudioDesc::SoundDescMute);
}

}  // namespace brindle
