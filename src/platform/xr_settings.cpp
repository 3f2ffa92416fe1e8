/*
 * Looks the settings up through the current engine on each call.
 */
#include "platform/xr_settings.hpp"

#include "platform/engine.hpp"

namespace brindle {

XRSettings& XRSettings::current() {
    return Engine::current().services().xr();
}

}  // namespace brindle
