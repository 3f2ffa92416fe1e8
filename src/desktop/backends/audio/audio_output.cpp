/*
 * Runs a mixer either from an SDL audio device or from the caller's clock. The constructor tries
 * the device if asked to, and mode() follows from device_: zero means clock-driven, so each
 * failure path leaves it at zero and puts the reason in description_. Only one side renders at a
 * time: the SDL callback with a device, advance() without.
 */
#include "audio_output.hpp"

#include <SDL.h>

namespace brindle::audio {
namespace {

void SDLCALL pullFromMixer(void* mixer, Uint8* stream, int length) {
    // SDL gives the length in bytes. A stereo float frame takes 8, so 8192 bytes are 1024 frames.
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * kMixChannels);
    static_cast<Mixer*>(mixer)->render(static_cast<float*>(static_cast<void*>(stream)), frames);
}

}  // namespace

AudioOutput::AudioOutput(Mixer& mixer, AudioOutputConfig config) : mixer_(mixer) {
    if (!config.useDevice) {
        description_ = "clock-driven by request";
        return;
    }
    openDevice(config);
}

void AudioOutput::openDevice(const AudioOutputConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        description_ = std::string("clock-driven: SDL audio did not start: ") + SDL_GetError();
        return;
    }
    audioSubsystemStarted_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kMixChannels;
    wanted.samples = static_cast<Uint16>(config.bufferFrames);
    wanted.callback = pullFromMixer;
    wanted.userdata = &mixer_;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so render() always sees
    // the mixer's own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        description_ = std::string("clock-driven: no audio device opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The subsystem was already shut down here; clearing the flag keeps the destructor from
        // doing it twice.
        audioSubsystemStarted_ = false;
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    description_ = std::string("SDL audio driver ") + (driver != nullptr ? driver : "(unknown)");
    // SDL opens devices paused, so no callback comes before this call.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closing comes first, since it ends the callback that uses the mixer.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioSubsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::advance(double seconds) {
    if (mode() == OutputMode::ClockDriven) mixer_.advance(seconds);
}

}  // namespace brindle::audio
