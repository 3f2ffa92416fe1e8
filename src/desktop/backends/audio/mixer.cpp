/*
 * Commands travel from the main thread to the audio thread through a locked queue, and voice state
 * travels back through atomics. Commands are numbered in the order they are queued, and each
 * render that applies a batch raises the applied count by its size. Comparing a slot's newest
 * number with that count decides whether a query answers from the slot's expectation or from the
 * published state. The same count tells when a replaced clip can be let go, since the audio thread
 * holds only raw pointers to clips.
 */
#include "mixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brindle::audio {
namespace {

// Also the size of advanceBuffer_, so advance must not ask render for a bigger block.
constexpr std::size_t kAdvanceBlockFrames = 1024;
constexpr std::size_t kCommandReserve = 256;

}  // namespace

// Slots, published states and voices all have maxVoices entries, so one index means the same voice
// on both threads. With the defaults the tap holds 2.0 * 48000 = 96000 frames; the max keeps at
// least one frame when tapSeconds is tiny, zero or negative.
Mixer::Mixer(MixerConfig config)
    : slots_(config.maxVoices),
      advanceBuffer_(kAdvanceBlockFrames * kMixChannels),
      published_(std::make_unique<PublishedVoice[]>(config.maxVoices)),
      tap_(static_cast<std::size_t>(std::max(1.0, config.tapSeconds * kMixRate))),
      voices_(config.maxVoices) {
    // The audio thread only swaps and clears these, which never allocates; room up front means
    // the main thread rarely has to grow them either.
    queued_.reserve(kCommandReserve);
    applying_.reserve(kCommandReserve);
}

Mixer::~Mixer() = default;

// ---- main thread: handles ------------------------------------------------------------------

VoiceHandle Mixer::createVoice() {
    freeRetiredClips();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        VoiceSlot& slot = slots_[i];
        if (slot.inUse) continue;
        slot.inUse = true;
        // A slot's generation is never 0, so this handle always tests true, unlike the default one
        // returned when every slot is taken.
        return {static_cast<std::uint32_t>(i), slot.generation};
    }
    return {};
}

void Mixer::destroyVoice(VoiceHandle voice) {
    VoiceSlot* slot = slotFor(voice);
    if (slot == nullptr) return;
    // Sent before the clip is retired, so that the clip's tag includes the Release command.
    // Retired first, it could be freed while the voice still points at it.
    send(*slot, {.kind = CommandKind::Release, .voice = voice.index});
    retire(std::move(slot->clip));
    // The slot keeps its newest command number: until the release is applied, a voice that
    // reuses the slot must not report what the old voice was doing.
    const std::uint64_t lastCommand = slot->lastCommand;
    // Read before the reset below, which puts the generation back to 1 and would let old handles
    // match again.
    const std::uint32_t generation = slot->generation + 1;
    *slot = VoiceSlot{};
    slot->lastCommand = lastCommand;
    // Generation 0 is the null handle; skip it when the counter wraps.
    slot->generation = generation == 0 ? 1 : generation;
}

bool Mixer::isValid(VoiceHandle voice) const {
    return slotFor(voice) != nullptr;
}

Mixer::VoiceSlot* Mixer::slotFor(VoiceHandle voice) {
    return const_cast<VoiceSlot*>(std::as_const(*this).slotFor(voice));
}

const Mixer::VoiceSlot* Mixer::slotFor(VoiceHandle voice) const {
    if (!voice || voice.index >= slots_.size()) return nullptr;
    const VoiceSlot& slot = slots_[voice.index];
    // The generation alone is not enough: an unused slot also has one, and a handle made by hand
    // could match it.
    return slot.inUse && slot.generation == voice.generation ? &slot : nullptr;
}

// ---- main thread: commands -----------------------------------------------------------------

bool Mixer::setClip(VoiceHandle voice, std::shared_ptr<const DecodedAudio> clip) {
    VoiceSlot* slot = slotFor(voice);
    if (slot == nullptr || (clip != nullptr && !clip->isMixFormat())) return false;
    // Taken before the move empties `clip`. The slot keeps the owning reference, while the command
    // carries only this pointer.
    const DecodedAudio* raw = clip.get();
    std::shared_ptr<const DecodedAudio> previous = std::exchange(slot->clip, std::move(clip));
    // Both expectations are overwritten, which is why this method can use slotFor where the other
    // commands need catchUp.
    slot->expectedPlayback = VoicePlayback::Stopped;
    slot->expectedPosition = 0;
    send(*slot, {.kind = CommandKind::SetClip, .voice = voice.index, .clip = raw});
    retire(std::move(previous));
    return true;
}

void Mixer::play(VoiceHandle voice) {
    VoiceSlot* slot = catchUp(voice);
    if (slot == nullptr) return;
    // Mirrors what apply does with Play: nothing without a clip, and a start from 0 unless the
    // voice is paused. Change the two together, or queries would give one answer before the
    // command is applied and another after.
    if (slot->clip != nullptr) {
        if (slot->expectedPlayback != VoicePlayback::Paused) slot->expectedPosition = 0;
        slot->expectedPlayback = VoicePlayback::Playing;
    }
    send(*slot, {.kind = CommandKind::Play, .voice = voice.index});
}

void Mixer::stop(VoiceHandle voice) {
    VoiceSlot* slot = catchUp(voice);
    if (slot == nullptr) return;
    slot->expectedPlayback = VoicePlayback::Stopped;
    slot->expectedPosition = 0;
    send(*slot, {.kind = CommandKind::Stop, .voice = voice.index});
}

void Mixer::pause(VoiceHandle voice) {
    VoiceSlot* slot = catchUp(voice);
    if (slot == nullptr) return;
    // Only a playing voice can be paused; on a stopped one the command is still sent, but apply
    // ignores it in the same way.
    if (slot->expectedPlayback == VoicePlayback::Playing) slot->expectedPlayback = VoicePlayback::Paused;
    send(*slot, {.kind = CommandKind::Pause, .voice = voice.index});
}

void Mixer::resume(VoiceHandle voice) {
    VoiceSlot* slot = catchUp(voice);
    if (slot == nullptr) return;
    if (slot->expectedPlayback == VoicePlayback::Paused) slot->expectedPlayback = VoicePlayback::Playing;
    send(*slot, {.kind = CommandKind::Resume, .voice = voice.index});
}

void Mixer::setMuted(VoiceHandle voice, bool muted) {
    if (VoiceSlot* slot = catchUp(voice))
        send(*slot, {.kind = CommandKind::Mute, .voice = voice.index, .flag = muted});
}

void Mixer::setLooping(VoiceHandle voice, bool looping) {
    if (VoiceSlot* slot = catchUp(voice)) {
        // Looping is not part of the expectation, yet the slot must be caught up first: sending
        // makes queries fall back on the expectation, which would otherwise date from an older
        // command. A clip that had since ended could then be reported as playing again.
        send(*slot, {.kind = CommandKind::Loop, .voice = voice.index, .flag = looping});
    }
}

void Mixer::setVolume(VoiceHandle voice, float volume) {
    if (VoiceSlot* slot = catchUp(voice)) {
        // NaN would pass through std::clamp, so non-finite values are caught first and give
        // silence; that includes positive infinity, which becomes 0 and not 1.
        const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
        send(*slot, {.kind = CommandKind::Volume, .voice = voice.index, .volume = clamped});
    }
}

void Mixer::setListenerEnabled(bool enabled) {
    // Bypasses the queue, so it has no command number and is picked up by the next render that
    // loads it. Relaxed order is enough because no other data depends on the flag.
    listenerEnabled_.store(enabled, std::memory_order_relaxed);
}

Mixer::VoiceSlot* Mixer::catchUp(VoiceHandle voice) {
    VoiceSlot* slot = slotFor(voice);
    if (slot == nullptr) return nullptr;
    slot->expectedPlayback = currentPlayback(*slot, voice.index);
    slot->expectedPosition = currentPosition(*slot, voice.index);
    return slot;
}

void Mixer::send(VoiceSlot& slot, const Command& command) {
    {
        std::lock_guard lock(queueMutex_);
        queued_.push_back(command);
    }
    // The nth command pushed gets number n, matching the way commandsApplied_ counts. The counter
    // is touched only by the main thread and needs no lock; if the audio thread has already
    // applied the command by now, the comparison still comes out right.
    slot.lastCommand = ++commandsSent_;
}

// ---- main thread: queries ------------------------------------------------------------------

VoicePlayback Mixer::currentPlayback(const VoiceSlot& slot, std::uint32_t index) const {
    // A slot that has never been sent a command has number 0 and goes straight to the published
    // state. The acquire pairs with the release in applyCommands.
    if (slot.lastCommand > commandsApplied_.load(std::memory_order_acquire)) return slot.expectedPlayback;
    return published_[index].playback.load(std::memory_order_relaxed);
}

std::size_t Mixer::currentPosition(const VoiceSlot& slot, std::uint32_t index) const {
    if (slot.lastCommand > commandsApplied_.load(std::memory_order_acquire)) return slot.expectedPosition;
    return published_[index].position.load(std::memory_order_relaxed);
}

bool Mixer::isPlaying(VoiceHandle voice) const {
    const VoiceSlot* slot = slotFor(voice);
    return slot != nullptr && currentPlayback(*slot, voice.index) == VoicePlayback::Playing;
}

bool Mixer::isPaused(VoiceHandle voice) const {
    const VoiceSlot* slot = slotFor(voice);
    return slot != nullptr && currentPlayback(*slot, voice.index) == VoicePlayback::Paused;
}

double Mixer::positionSeconds(VoiceHandle voice) const {
    const VoiceSlot* slot = slotFor(voice);
    if (slot == nullptr) return 0.0;
    return static_cast<double>(currentPosition(*slot, voice.index)) / kMixRate;
}

// ---- main thread: clip lifetime and the clock-driven mode ----------------------------------

void Mixer::retire(std::shared_ptr<const DecodedAudio> clip) {
    freeRetiredClips();
    // Tagged with the newest command number, so callers must send the command that drops the clip
    // first. If that was command 5, the clip stays here until the applied count reaches 5.
    if (clip != nullptr) retired_.push_back({std::move(clip), commandsSent_});
}

void Mixer::freeRetiredClips() {
    const std::uint64_t applied = commandsApplied_.load(std::memory_order_acquire);
    std::erase_if(retired_, [applied](const RetiredClip& r) { return r.safeAfter <= applied; });
}

void Mixer::advance(double seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    // The fraction is carried so that short steps do not drift: 1/144 s is 333.33 frames, of which
    // 333 are rendered now and about 0.33 waits for the next call.
    framesOwed_ += seconds * kMixRate;
    auto frames = static_cast<std::size_t>(framesOwed_);
    framesOwed_ -= static_cast<double>(frames);
    while (frames > 0) {
        // A step of 0.05 s is 2400 frames, rendered as blocks of 1024, 1024 and 352.
        const std::size_t block = std::min(frames, kAdvanceBlockFrames);
        render(advanceBuffer_.data(), block);
        frames -= block;
    }
    freeRetiredClips();
}

// ---- audio thread --------------------------------------------------------------------------

void Mixer::render(float* out, std::size_t frames) noexcept {
    // Commands come first so that they shape this very block. The buffer is then zeroed, because
    // the voices are mixed on top of one another.
    applyCommands();
    std::fill(out, out + frames * kMixChannels, 0.0f);
    const bool audible = listenerEnabled_.load(std::memory_order_relaxed);
    for (Voice& voice : voices_) {
        if (voice.playback == VoicePlayback::Playing) voice.mixInto(out, frames, audible);
    }
    // Limits the sum, not the single voices: two that reach 0.8 on the same sample make 1.6, which
    // leaves as 1.0. The tap is written afterwards and so records what the device gets.
    for (std::size_t i = 0; i < frames * kMixChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    tap_.write(out, frames);
    publishVoices();
}

void Mixer::applyCommands() noexcept {
    {
        std::unique_lock lock(queueMutex_, std::try_to_lock);
        // When the main thread holds the lock, the commands stay queued in order for a later
        // block.
        if (!lock.owns_lock() || queued_.empty()) return;
        // Only the swap happens under the lock. applying_ was cleared by the previous batch, so
        // the main thread gets back an empty vector that keeps its capacity, and can queue more
        // while this batch is applied.
        std::swap(queued_, applying_);
    }
    for (const Command& command : applying_) apply(command);
    // Raised only after the whole batch is applied, because the main thread frees retired clips on
    // the strength of it. The size must be read before the clear below.
    commandsApplied_.fetch_add(applying_.size(), std::memory_order_release);
    applying_.clear();
}

void Mixer::apply(const Command& command) noexcept {
    Voice& voice = voices_[command.voice];
    switch (command.kind) {
        case CommandKind::SetClip:
            voice.clip = command.clip;
            voice.playback = VoicePlayback::Stopped;
            // A position from the old clip could lie past the end of a shorter new one.
            voice.position = 0;
            break;
        case CommandKind::Play:
            if (voice.clip == nullptr) break;
            if (voice.playback != VoicePlayback::Paused) voice.position = 0;
            voice.playback = VoicePlayback::Playing;
            break;
        case CommandKind::Stop:
            voice.playback = VoicePlayback::Stopped;
            voice.position = 0;
            break;
        case CommandKind::Pause:
            if (voice.playback == VoicePlayback::Playing) voice.playback = VoicePlayback::Paused;
            break;
        case CommandKind::Resume:
            if (voice.playback == VoicePlayback::Paused) voice.playback = VoicePlayback::Playing;
            break;
        case CommandKind::Mute:
            voice.muted = command.flag;
            break;
        case CommandKind::Loop:
            voice.looping = command.flag;
            break;
        case CommandKind::Volume:
            voice.volume = command.volume;
            break;
        case CommandKind::Release:
            // Clears the raw clip pointer, which must be gone before the retired clip is freed,
            // and keeps mute, loop and volume settings from reaching the slot's next user.
            voice = Voice{};
            break;
    }
}

void Mixer::publishVoices() noexcept {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        // Playback and position are two separate relaxed stores, so a reader must not assume that
        // they come from the same block.
        published_[i].playback.store(voices_[i].playback, std::memory_order_relaxed);
        published_[i].position.store(voices_[i].position, std::memory_order_relaxed);
    }
}

}  // namespace brindle::audio
