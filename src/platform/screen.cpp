/*
 * Answers each static query from the current engine's screen state, read afresh on every call, so
 * nothing is cached here.
 */
#include "platform/screen.hpp"

#include "platform/engine.hpp"

namespace brindle {

int Screen::width() {
    return Engine::current().screen().width;
}
int Screen::height() {
    return Engine::current().screen().height;
}
ScreenOrientation Screen::orientation() {
    return Engine::current().screen().orientation;
}
float Screen::dpi() {
    return Engine::current().screen().dpi;
}

}  // namespace brindle
