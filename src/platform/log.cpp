/*
 * Formats and routes log messages through one process-wide sink, which starts as a writer to
 * standard error and can be swapped at run time.
 */
#include "platform/log.hpp"

#include <cstdio>

namespace brindle {

namespace {
void writeToStderr(LogLevel level, std::string_view message) {
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    // A string_view need not end in a null character, so the length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

LogSink& sink() {
    // Built on first use, so logging works during static initialisation too.
    static LogSink s = writeToStderr;
    return s;
}
}  // namespace

void logMessage(LogLevel level, std::string_view message) {
    // An empty sink silences logging.
    if (sink()) sink()(level, message);
}
void logInfo(std::string_view message) {
    logMessage(LogLevel::Info, message);
}
void logWarning(std::string_view message) {
    logMessage(LogLevel::Warning, message);
}
void logError(std::string_view message) {
    logMessage(LogLevel::Error, message);
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace brindle
