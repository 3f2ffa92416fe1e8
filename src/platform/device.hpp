// Device and application information, runtime permissions, the system browser and quitting.
//
// What is installed, in the current engine's Services (`Engine::current().services()`): the
// device information is a value in it (device(), also DeviceInfo::current()), edited in place;
// permissions() and browser() are slots, which a fresh engine fills with GrantedPermissions and
// RecordingBrowser (the desktop application installs the system browser).
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// Which kind of build is running; the content location rule and a few behaviours depend on it.
enum class PlatformKind { Android, IOS, MacPlayer, Editor, Desktop };

std::string_view platformKindName(PlatformKind kind);
bool parsePlatformKind(std::string_view name, PlatformKind& out);

class DeviceInfo {
  public:
    PlatformKind platform = PlatformKind::Desktop;
    std::string deviceModel = "Desktop";
    std::string applicationVersion = "0.1.0";
    // The local clock; tests replace it to fix the date.
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };

    // Local date and time with the pattern letters yyyy, yy, MM, dd, HH, hh, mm, ss; other
    // characters stand as they are.
    std::string formatLocalTime(std::string_view pattern) const;
    static std::string formatTime(std::chrono::system_clock::time_point t, std::string_view pattern);

    static DeviceInfo& current();
};

// Runtime permissions by platform name ("android.permission.CAMERA", ...). The desktop grants
// everything; tests use the recording fake.
class Permissions {
  public:
    virtual ~Permissions() = default;
    virtual bool hasPermission(std::string_view name) const = 0;
    virtual void requestPermission(std::string_view name) = 0;
};

class GrantedPermissions : public Permissions {
  public:
    bool hasPermission(std::string_view) const override { return true; }
    void requestPermission(std::string_view name) override { requested.emplace_back(name); }
    std::vector<std::string> requested;
};

// Opens an address in the user's browser. The address is handed over as one argument, never
// through a shell.
class Browser {
  public:
    virtual ~Browser() = default;
    virtual void openUrl(std::string_view url) = 0;
};

class RecordingBrowser : public Browser {
  public:
    void openUrl(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

}  // namespace brindle
