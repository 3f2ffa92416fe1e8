/*
 * Composes a version label and shows it on a text element. At start the text already held is shown
 * unchanged; SetVersion builds a new one from the device info and this component's fields, then
 * shows and stores it.
 */
#include "shell/apps_version.hpp"

#include "platform/class_registry.hpp"
#include "platform/device.hpp"
#include "platform/settings.hpp"

namespace brindle {

void AppsVersion::describe(ClassBuilder<AppsVersion>& c) {
    c.field("_Staging", &AppsVersion::_Staging)
        .field("_VersionQuillangAPI", &AppsVersion::_VersionQuillangAPI)
        .field("_VersionGetFileAPI", &AppsVersion::_VersionGetFileAPI)
        .field("_VersionText", &AppsVersion::_VersionText)
        .field("_UIText", &AppsVersion::_UIText)
        .method("SetVersion", &AppsVersion::SetVersion);
}

void AppsVersion::start() {
    if (_UIText) _UIText->setText(_VersionText);
}

void AppsVersion::SetVersion() {
    // Starts as "I" so that a value without an entry in EnumNames still gives the label a level.
    const char* staging = "I";
    for (const auto& [value, name] : EnumNames<Staging>::values)
        if (value == _Staging) staging = name;
    const DeviceInfo& device = DeviceInfo::current();
    // The date is the device's local day, so the label differs between days.
    _VersionText = "v." + device.applicationVersion + ".." + std::to_string(_VersionQuillangAPI) + "." +
                   std::to_string(_VersionGetFileAPI) + "." + staging + "_" +
                   device.formatLocalTime("ddMMyyyy");
    if (_UIText) _UIText->setText(_VersionText);
    SettingsStore::current().setString(VERSION_KEY, _VersionText);
}

}  // namespace brindle
