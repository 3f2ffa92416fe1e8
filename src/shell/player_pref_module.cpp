/*
 * Wipes the whole settings store on a binding's call, including entries of other components such
 * as PlayScene's "1stLog" and the version kept by splash.
 */
#include "shell/player_pref_module.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/settings.hpp"

namespace brindle {

void PlayerPrefModule::describe(ClassBuilder<PlayerPrefModule>& c) {
    c.method("DeleteAllPlayPref", &PlayerPrefModule::DeleteAllPlayPref);
}

void PlayerPrefModule::DeleteAllPlayPref() {
    SettingsStore::current().deleteAll();
    logInfo("every setting was deleted");
}

}  // namespace brindle
