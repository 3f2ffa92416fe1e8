/*
 * Converts platform kinds to and from their names through one shared table, and formats times by
 * scanning a pattern from left to right. The current DeviceInfo belongs to the running engine's
 * services, so an engine must exist before it is asked for.
 */
#include "platform/device.hpp"

#include <ctime>

#include "platform/engine.hpp"

namespace brindle {

namespace {
// Read in both directions, so a new kind needs just one entry here to be both named and parsed.
constexpr std::pair<PlatformKind, std::string_view> kPlatformNames[] = {
    {PlatformKind::Android, "android"}, {PlatformKind::IOS, "ios"},
    {PlatformKind::MacPlayer, "macos"}, {PlatformKind::Editor, "editor"},
    {PlatformKind::Desktop, "desktop"},
};

std::string twoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
}  // namespace

std::string_view platformKindName(PlatformKind kind) {
    for (auto& [k, n] : kPlatformNames)
        if (k == kind) return n;
    // Reached for a value that has no entry in the table.
    return "desktop";
}

bool parsePlatformKind(std::string_view name, PlatformKind& out) {
    for (auto& [k, n] : kPlatformNames)
        if (n == name) {
            out = k;
            return true;
        }
    // An unknown name leaves out unchanged, so the caller's default survives.
    return false;
}

std::string DeviceInfo::formatTime(std::chrono::system_clock::time_point t, std::string_view pattern) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    std::string out;
    size_t i = 0;
    // substr stops at the end of the pattern, so a token that does not fit just compares unequal.
    auto starts = [&](std::string_view tok) { return pattern.substr(i, tok.size()) == tok; };
    while (i < pattern.size()) {
        // Has to be tested before "yy", or "yyyy" would match twice and print 2024 as "2424".
        if (starts("yyyy")) {
            out += std::to_string(tm.tm_year + 1900);
            i += 4;
        } else if (starts("yy")) {
            out += twoDigits((tm.tm_year + 1900) % 100);
            i += 2;
        } else if (starts("MM")) {
            out += twoDigits(tm.tm_mon + 1);
            i += 2;
        } else if (starts("dd")) {
            out += twoDigits(tm.tm_mday);
            i += 2;
        } else if (starts("HH")) {
            out += twoDigits(tm.tm_hour);
            i += 2;
        } else if (starts("hh")) {
            // On the 12-hour clock, hour 0 and hour 12 both print as "12", and 13 as "01".
            int h = tm.tm_hour % 12;
            out += twoDigits(h == 0 ? 12 : h);
            i += 2;
        } else if (starts("mm")) {
            out += twoDigits(tm.tm_min);
            i += 2;
        } else if (starts("ss")) {
            out += twoDigits(tm.tm_sec);
            i += 2;
        } else {
            // A letter that completes no token, such as a single "M", is copied too.
            out += pattern[i++];
        }
    }
    return out;
}

std::string DeviceInfo::formatLocalTime(std::string_view pattern) const {
    return formatTime(now(), pattern);
}

DeviceInfo& DeviceInfo::current() {
    return Engine::current().services().device();
}

}  // namespace brindle
