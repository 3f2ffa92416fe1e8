/*
 * Plays engine voices through mixer voices, keeping a map from voice id to clip, converted
 * samples, mixer handle and settings. startVoice converts or adopts the clip's samples, and the
 * other calls find the voice by id and pass the change on to the mixer. A voice that ends loses
 * its handle but keeps its entry until stopVoice, so code that uses a handle has to allow for a
 * null one. The listener state is shared by all voices: its volume is multiplied into each one,
 * and its enabled and paused flags become one switch on the mixer.
 */
#include "desktop/bindings/player/mixer_audio_device.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "desktop/backends/audio/resampler.hpp"

namespace brindle::player {

namespace {

uint64_t keyOf(ObjectId id) {
    // Index 2 with generation 3 gives 0x200000003.
    return (uint64_t{id.index} << 32) | id.generation;
}

size_t frameAt(const audio::DecodedAudio& audio, double seconds) {
    // Negative times become 0 and times past the end give the frame count, which is one past the
    // last frame. At 48000 Hz, 0.5 s is frame 24000.
    const auto frame = static_cast<size_t>(std::llround(std::max(0.0, seconds) * audio.sampleRate));
    return std::min(frame, audio.frames());
}

// The clip from `first` on; a looping voice gets the part before it appended, so that it loops
// over the whole clip.
std::shared_ptr<const audio::DecodedAudio> startingAt(const audio::DecodedAudio& whole, size_t first,
                                                      bool loop) {
    auto part = std::make_shared<audio::DecodedAudio>();
    part->name = whole.name;
    part->sampleRate = whole.sampleRate;
    part->channels = whole.channels;
    // Samples are interleaved, so the cut has to fall on a whole frame. For 100 stereo frames and
    // first 30 the split is at sample 60: 140 samples are kept, and a looping voice gets the 60
    // before them added at the end.
    const auto split = static_cast<std::ptrdiff_t>(first * static_cast<size_t>(whole.channels));
    part->samples.assign(whole.samples.begin() + split, whole.samples.end());
    if (loop) part->samples.insert(part->samples.end(), whole.samples.begin(), whole.samples.begin() + split);
    return part;
}

}  // namespace

MixerAudioDevice::MixerAudioDevice(audio::Mixer& mixer, audio::AudioOutput* output)
    : mixer_(mixer), output_(output) {
    // No listener is enabled yet, so this switches the mixer's listener off.
    applyListener();
}

MixerAudioDevice::~MixerAudioDevice() {
    for (auto& [id, voice] : voices_) mixer_.destroyVoice(voice.handle);
}

std::shared_ptr<const audio::DecodedAudio> MixerAudioDevice::mixAudioOf(
    const std::shared_ptr<AudioClip>& clip) {
    CachedAudio& cached = converted_[clip->assetId()];
    if (cached.audio && cached.revision == clip->revision() && !cached.clip.expired()) return cached.audio;
    // Forget conversions of clips that are gone, so the cache holds only live clips.
    std::erase_if(converted_,
                  [](const auto& entry) { return entry.second.clip.expired() && entry.second.audio; });
    // Looked up afresh, because the erase may have removed the entry that the first reference
    // points to, when an earlier clip with the same asset id is gone.
    CachedAudio& entry = converted_[clip->assetId()];
    if (clip->channels() == audio::kMixChannels && clip->frequency() == audio::kMixRate) {
        // Already the mixer's format (what the clip loader decodes to): the mixer plays the clip's
        // own samples, which the clip then reads from the mixer's copy, instead of a second copy.
        std::shared_ptr<const audio::DecodedAudio> adopted;
        const bool taken = clip->adoptSamples([&](std::vector<float>&& samples) {
            auto audio = std::make_shared<const audio::DecodedAudio>(
                audio::DecodedAudio{.name = clip->name(),
                                    .sampleRate = audio::kMixRate,
                                    .channels = audio::kMixChannels,
                                    .samples = std::move(samples)});
            adopted = audio;
            // This shared pointer points at the sample vector but shares ownership of the whole
            // DecodedAudio, so the samples live as long as either the clip or a voice holds them.
            return std::shared_ptr<const std::vector<float>>(audio, &audio->samples);
        });
        // When the clip does not give its samples over, the code goes on to make a separate copy
        // below.
        if (taken) {
            entry = {clip, clip->revision(), std::move(adopted)};
            return entry.audio;
        }
    }
    audio::DecodedAudio decoded{
        .name = clip->name(), .sampleRate = clip->frequency(), .channels = clip->channels(), .samples = {}};
    if (clip->hasSamples()) {
        decoded.samples = clip->samples();
    } else {
        // A clip known only by its length (headless content) plays as that much silence.
        decoded = {.name = clip->name(),
                   .sampleRate = audio::kMixRate,
                   .channels = audio::kMixChannels,
                   .samples = {}};
        // Rounded to whole frames before multiplying by the channels, so the count never splits a
        // frame. Half a second at 48 kHz stereo is 24000 frames, or 48000 samples.
        decoded.samples.assign(
            static_cast<size_t>(std::llround(clip->length() * audio::kMixRate)) * audio::kMixChannels, 0.0f);
    }
    entry = {clip, clip->revision(),
             std::make_shared<const audio::DecodedAudio>(
                 decoded.isMixFormat() ? std::move(decoded) : audio::convertToMixFormat(decoded))};
    return entry.audio;
}

// The map keeps its nodes in place, so the pointer stays good until this voice is erased, even
// when others are added.
MixerAudioDevice::Voice* MixerAudioDevice::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const MixerAudioDevice::Voice* MixerAudioDevice::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId MixerAudioDevice::startVoice(std::shared_ptr<AudioClip> clip, VoiceSettings settings) {
    if (!clip) return 0;
    // Done before asking for a mixer voice, so that voices which have ended free theirs first.
    releaseEnded();
    std::shared_ptr<const audio::DecodedAudio> audio = mixAudioOf(clip);
    const audio::VoiceHandle handle = mixer_.createVoice();
    if (!handle) {
        logWarning("audio clip '" + clip->name() + "' not played: every mixer voice is in use");
        return 0;
    }
    if (!mixer_.setClip(handle, audio)) {
        logError("audio clip '" + clip->name() + "' could not be given to the mixer");
        // No entry in the map holds this handle yet, so it has to be given back here or it would
        // stay in use.
        mixer_.destroyVoice(handle);
        return 0;
    }
    // Ids start at 1, which leaves 0 free to mean that no voice was started.
    const VoiceId id = nextVoice_++;
    Voice& voice = voices_[id] = Voice{std::move(clip), std::move(audio), handle, settings, 0};
    // Applied before play, so that loop, mute and volume hold from the first sample.
    applySettings(voice);
    mixer_.play(handle);
    return id;
}

void MixerAudioDevice::stopVoice(VoiceId id) {
    if (Voice* voice = find(id)) {
        mixer_.destroyVoice(voice->handle);
        // The only place where a single voice leaves the map; an ended voice stays counted by
        // voiceCount until then.
        voices_.erase(id);
    }
}

void MixerAudioDevice::pauseVoice(VoiceId id) {
    if (Voice* voice = find(id); voice && voice->handle && mixer_.isPlaying(voice->handle))
        mixer_.pause(voice->handle);
}

void MixerAudioDevice::resumeVoice(VoiceId id) {
    if (Voice* voice = find(id); voice && voice->handle && mixer_.isPaused(voice->handle))
        mixer_.resume(voice->handle);
}

void MixerAudioDevice::setVoiceSettings(VoiceId id, VoiceSettings settings) {
    Voice* voice = find(id);
    if (!voice) return;
    const bool loopChanged = voice->settings.loop != settings.loop;
    // Read before the new settings are stored, because voicePosition wraps the time by the old
    // loop flag.
    const double position = voicePosition(id);
    voice->settings = settings;
    // A voice that starts part-way through has its clip cut for its loop mode; make it again.
    if (loopChanged && voice->offset > 0) setVoicePosition(id, position);
    applySettings(*voice);
}

bool MixerAudioDevice::isVoicePlaying(VoiceId id) const {
    const Voice* voice = find(id);
    return voice && voice->handle && mixer_.isPlaying(voice->handle);
}

double MixerAudioDevice::voicePosition(VoiceId id) const {
    const Voice* voice = find(id);
    if (!voice || !voice->handle) return 0;
    // A voice that has ended but not yet been released already answers 0 here.
    if (!mixer_.isPlaying(voice->handle) && !mixer_.isPaused(voice->handle)) return 0;
    const double length = voice->clip->length();
    // The mixer counts from the cut, so the offset is added back. For a looping 10 s clip cut at 7
    // s, a mixer position of 5 s gives 12, which wraps to 2; without looping it would be held at
    // 10.
    double position = voice->offset + mixer_.positionSeconds(voice->handle);
    if (voice->settings.loop && length > 0) position = std::fmod(position, length);
    return std::min(position, length);
}

void MixerAudioDevice::setVoicePosition(VoiceId id, double seconds) {
    Voice* voice = find(id);
    if (!voice || !voice->handle) return;
    const bool paused = mixer_.isPaused(voice->handle);
    // Only a playing or paused voice can be moved; one that has ended is not started again.
    if (!paused && !mixer_.isPlaying(voice->handle)) return;
    std::shared_ptr<const audio::DecodedAudio> whole = mixAudioOf(voice->clip);
    const size_t first = frameAt(*whole, std::min(seconds, voice->clip->length()));
    // Position 0 shares the cached audio, while other positions build a new copy of the samples,
    // so each seek costs time and memory in proportion to the clip.
    voice->audio = first == 0 ? whole : startingAt(*whole, first, voice->settings.loop);
    // Taken from the rounded frame instead of the requested seconds, so that the reported position
    // matches the sample actually played.
    voice->offset = static_cast<double>(first) / whole->sampleRate;
    mixer_.setClip(voice->handle, voice->audio);
    applySettings(*voice);
    mixer_.play(voice->handle);
    // The voice has to be started on its new clip first; pausing it again afterwards keeps a
    // paused voice paused.
    if (paused) mixer_.pause(voice->handle);
}

void MixerAudioDevice::applySettings(const Voice& voice) {
    if (!voice.handle) return;
    mixer_.setLooping(voice.handle, voice.settings.loop);
    mixer_.setMuted(voice.handle, voice.settings.mute);
    // A voice at 0.5 under a listener volume of 0.4 plays at 0.2. The stored settings keep the
    // 0.5, so the product can be worked out again whenever the listener volume changes.
    mixer_.setVolume(voice.handle, voice.settings.volume * listenerVolume_);
}

void MixerAudioDevice::setListenerEnabled(ObjectId listener, bool enabled) {
    if (enabled) {
        // A set, so enabling the same listener twice still takes only one disable to undo.
        enabledListeners_.insert(keyOf(listener));
    } else {
        enabledListeners_.erase(keyOf(listener));
    }
    applyListener();
}

void MixerAudioDevice::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // The mixer holds products, not the listener volume itself, so each voice has to be given its
    // volume again.
    for (const auto& [id, voice] : voices_) applySettings(voice);
}

void MixerAudioDevice::setListenerPaused(bool paused) {
    listenerPaused_ = paused;
    applyListener();
}

void MixerAudioDevice::applyListener() {
    mixer_.setListenerEnabled(!enabledListeners_.empty() && !listenerPaused_);
}

std::vector<AudibleClip> MixerAudioDevice::audibleClips() const {
    std::vector<AudibleClip> out;
    if (!mixer_.listenerEnabled()) return out;
    for (const auto& [id, voice] : voices_) {
        // Muted voices are left out, but one at volume 0 is still listed.
        if (voice.settings.mute || !isVoicePlaying(id)) continue;
        out.push_back({voice.clip->name(), voicePosition(id), voice.settings.volume * listenerVolume_});
    }
    return out;
}

void MixerAudioDevice::advance(double seconds) {
    if (seconds > 0) {
        if (output_) {
            output_->advance(seconds);
        } else {
            mixer_.advance(seconds);
        }
    }
    // Runs even when no time has passed, since with a sound card voices end on their own.
    releaseEnded();
}

void MixerAudioDevice::releaseEnded() {
    for (auto& [id, voice] : voices_) {
        if (voice.handle && !mixer_.isPlaying(voice.handle) && !mixer_.isPaused(voice.handle)) {
            mixer_.destroyVoice(voice.handle);
            // A null handle marks the voice as ended for the other methods. The samples are let go
            // here, while the clip stays with the entry.
            voice.handle = {};
            voice.audio.reset();
        }
    }
}

}  // namespace brindle::player
