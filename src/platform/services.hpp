// The services the system's components call, behind interfaces. The engine owns one of each;
// the desktop application fills them with real backends, tests with fakes.
#pragma once

#include <cassert>
#include <memory>

#include "platform/device.hpp"
#include "platform/file_system.hpp"
#include "platform/settings.hpp"

namespace brindle {

class Services {
  public:
    Services();
    ~Services();

    SettingsStore& settings() { return *settings_; }
    FileSystem& files() { return *files_; }
    DeviceInfo& device() { return device_; }
    Permissions& permissions() { return *permissions_; }
    Browser& browser() { return *browser_; }

    void setSettings(std::unique_ptr<SettingsStore> s) { settings_ = std::move(s); }
    void setFiles(std::unique_ptr<FileSystem> f) { files_ = std::move(f); }
    void setPermissions(std::unique_ptr<Permissions> p) { permissions_ = std::move(p); }
    void setBrowser(std::unique_ptr<Browser> b) { browser_ = std::move(b); }

  private:
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<FileSystem> files_;
    DeviceInfo device_;
    std::unique_ptr<Permissions> permissions_;
    std::unique_ptr<Browser> browser_;
};

}  // namespace brindle
