// The desktop's system browser: opens a web address with the desktop's opener (xdg-open).
//
//   engine.services().setBrowser(std::make_unique<SystemBrowser>());
//
// Only "http" and "https" addresses are opened (the scheme compared without regard to case);
// anything else (file:, javascript:, a bare path, an address with control characters) is
// refused with a log line, since an opener would hand it to whatever program claims it. The
// address goes to the opener as one element of its argument vector through posix_spawn, never
// through a shell, so spaces, quotes and ";" in it are data. The opener runs on its own; a
// background thread reaps it so no zombie is left.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.hpp"

namespace brindle {

// True for an absolute http or https address without control characters or spaces at its ends.
bool isWebAddress(std::string_view url);

// Starts `argv[0]` (looked up in PATH) with exactly these arguments; the child's pid, or
// nothing when it could not be started.
std::optional<pid_t> spawnProcess(const std::vector<std::string>& argv);

class SystemBrowser final : public Browser {
  public:
    // Starts a program with its argument vector; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // The opener started with spawnProcess and reaped in the background.
    static bool launchDetached(const std::vector<std::string>& argv);

    explicit SystemBrowser(std::string opener = "xdg-open", Launcher launcher = launchDetached);

    void openUrl(std::string_view url) override;

  private:
    std::string opener_;
    Launcher launcher_;
};

}  // namespace brindle
