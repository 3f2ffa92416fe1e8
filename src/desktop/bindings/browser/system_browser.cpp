/*
 * Opens web addresses in an external program. `openUrl` filters the address through `isWebAddress`
 * and passes it to the injected launcher; `launchDetached` is a launcher that starts a process and
 * returns without waiting for it to exit.
 */
#include "desktop/bindings/browser/system_browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "base/log.hpp"

extern char** environ;

namespace brindle {

namespace {

// `prefix` must be lower case, since only `text` is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    for (const char ch : url) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and would
        // be refused as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    if (url.empty() || url.front() == ' ' || url.back() == ' ') return false;
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow the scheme.
    return !rest.empty() && rest.front() != '/';
}

std::optional<pid_t> spawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer. The other pointers borrow
    // from `argv`, which outlives the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so `rc` is used rather than errno.
        logWarning("browser: could not start '" + argv[0] + "': " + std::strerror(rc));
        return std::nullopt;
    }
    return pid;
}

bool SystemBrowser::launchDetached(const std::vector<std::string>& argv) {
    const auto pid = spawnProcess(argv);
    if (!pid) return false;
    // An exited child stays a zombie until it is waited for, so a detached thread does that,
    // retrying when a signal interrupts it. It copies the pid because it outlives this function.
    std::thread([child = *pid] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

SystemBrowser::SystemBrowser(std::string opener, Launcher launcher)
    : opener_(std::move(opener)), launcher_(std::move(launcher)) {}

void SystemBrowser::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        logWarning("browser: refused to open '" + std::string(url) +
                   "': only http and https addresses are opened");
        return;
    }
    // The address is passed as one separate argument with no shell command line built, so
    // characters such as '&' need no quoting.
    if (!launcher_({opener_, std::string(url)}))
        logWarning("browser: could not open '" + std::string(url) + "' with " + opener_);
}

}  // namespace brindle
