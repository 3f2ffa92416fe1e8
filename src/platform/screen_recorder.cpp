/*
 * Looks the recorder up through the current engine's services on each call.
 */
#include "platform/screen_recorder.hpp"

#include "platform/engine.hpp"

namespace brindle {

ScreenRecorder& ScreenRecorder::current() {
    return Engine::current().services().recorder();
}

}  // namespace brindle
