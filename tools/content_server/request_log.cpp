/*
 * Formats one request as a log line and writes it to standard error. requestLine puts the current
 * UTC time first and runs each text field through escapedForLog, so the only newline is the one
 * the writer adds.
 */
#include "content_server/request_log.hpp"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace brindle::content_server {

std::string escapedForLog(std::string_view text, std::size_t limit) {
    std::string out;
    const std::string_view kept = text.substr(0, limit);
    out.reserve(kept.size());
    for (const char ch : kept) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped as well, so a client that sends the four characters \x0a is
        // logged as \x5cx0a and cannot pass for an escaped newline.
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else {
            out.push_back(ch);
        }
    }
    if (kept.size() < text.size()) out += "...";
    return out;
}

std::string requestLine(std::string_view remote, std::string_view method, std::string_view path, int status,
                        std::string_view note) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(stamp) + " " + escapedForLog(remote, 64) + " " + escapedForLog(method, 16) + " " +
           escapedForLog(path) + " " + std::to_string(status) + " " + escapedForLog(note);
}

void writeRequestLineToStderr(std::string_view line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // The view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace brindle::content_server
