// Per-engine default instances of a service (the graphics device, the audio device, the
// interface input module) for runs that install no backend.
//
// Each engine gets its own instance on first use. The instance is owned by a frame hook of that
// engine, so it lives exactly as long as the engine does; the holder keeps only weak handles and
// therefore never sees a destroyed engine's instance, even when a new engine reuses its address.
//
//   static PerEngineDefault<ClockAudioDevice> defaults;
//   ClockAudioDevice& d = defaults.get(FramePhase::Render,
//                                      [](ClockAudioDevice& d) { d.advance(Time::unscaledDeltaTime()); });
//
// Not for per-frame allocation: the first call per engine adds a hook.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.hpp"

namespace brindle {

template <class T>
class PerEngineDefault {
  public:
    using PhaseAction = std::function<void(T&)>;

    // The current engine's instance; `onPhase` runs on it in `phase` of every frame.
    T& get(FramePhase phase, PhaseAction onPhase = {}) {
        Engine& engine = Engine::current();
        std::erase_if(entries_, [](const Entry& e) { return e.instance.expired(); });
        for (const Entry& e : entries_)
            if (e.engine == &engine) return *e.instance.lock();
        auto instance = std::make_shared<T>();
        engine.addHook(phase, [instance, onPhase = std::move(onPhase)] {
            if (onPhase) onPhase(*instance);
        });
        entries_.push_back({&engine, instance});
        return *instance;
    }

  private:
    struct Entry {
        const Engine* engine;
        std::weak_ptr<T> instance;
    };
    std::vector<Entry> entries_;
};

}  // namespace brindle
