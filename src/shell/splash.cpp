#include "shell/splash.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "shell/permission.hpp"

namespace brindle {

void splash::describe(ClassBuilder<splash>& c) {
    c.field("versionText", &splash::versionText).field("VText", &splash::VText);
}

void splash::awake() {
    if (versionText.size() < 2 || !VText) {
        // Without a version label there is nothing to compare with; wiping the user's data on a
        // misconfigured scene would lose it for nothing.
        logError("splash on '" + gameObject().path() +
                 "' needs versionText[1] and VText; data reset skipped");
        return;
    }
    VText->setText(versionText[1]);
    SettingsStore& settings = SettingsStore::current();
    const std::string shown = VText->text();
    if (settings.hasKey(PLAYERPREF_VERSION) && settings.getString(PLAYERPREF_VERSION) == shown) return;
    resetApplicationData(shown);
}

void splash::resetApplicationData(const std::string& versionLabel) {
    const std::string texData = FileSystem::current().folders().persistent + "/TexData";
    SettingsStore& settings = SettingsStore::current();
    settings.deleteAll();
    if (FileSystem::directoryExists(texData)) FileSystem::deleteDirectory(texData);
    // Written last, so the version entry survives the reset it caused.
    settings.setString(PLAYERPREF_VERSION, versionLabel);
    logInfo("data version is now '" + versionLabel + "': settings and kept colourings were reset");
}

void splash::start() {
    if (auto* p = permission::instance.get()) p->CheckPermission();
    startRoutine(OnLoadScene());
}

Routine splash::OnLoadScene() {
    co_await seconds(2);
    SceneManager::loadScene("menu");
}

}  // namespace brindle
