// The log: one line per message, with a level, written to a replaceable sink (tests capture it,
// tools print it). Every library logs through it, from any thread: the vision tracker logs from
// its own. The default sink writes "[info] message" lines to standard error; the executables put
// writeTimedLogLineToStderr in its place at start, whose lines say when they were written:
//
//   [  12.345] info: scene loaded: Brindle
//
// (seconds since the program started, then the level), so that a run's log reads as a timeline.
//
// Lines are handed to the sink one at a time, under a lock, so a sink sees no two lines at once
// and setLogSink() returns only when no thread is still inside the old sink; a sink must not log
// itself (it would wait for its own lock).
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

namespace brindle {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace detail {

inline const char* logLevelName(LogLevel level) {
    return level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
}

inline void writeLogLineToStderr(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                 message.data());
}

// Taken while the program's statics are made, before main() runs.
inline const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

struct LogState {
    std::mutex mutex;
    LogSink sink = writeLogLineToStderr;
};

// One state for the whole program: an inline function's static is shared by every translation unit.
inline LogState& logState() {
    static LogState state;
    return state;
}

}  // namespace detail

// An empty sink drops every line.
inline void logMessage(LogLevel level, std::string_view message) {
    detail::LogState& state = detail::logState();
    std::lock_guard lock(state.mutex);
    if (state.sink) state.sink(level, message);
}
inline void logInfo(std::string_view message) {
    logMessage(LogLevel::Info, message);
}
inline void logWarning(std::string_view message) {
    logMessage(LogLevel::Warning, message);
}
inline void logError(std::string_view message) {
    logMessage(LogLevel::Error, message);
}

// Seconds since the program started.
inline double secondsSinceProgramStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - detail::programStart).count();
}

// A sink that writes "[  12.345] info: message" lines to standard error.
inline void writeTimedLogLineToStderr(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%8.3f] %s: %.*s\n", secondsSinceProgramStart(), detail::logLevelName(level),
                 static_cast<int>(message.size()), message.data());
}

// Replaces the sink (default: standard error) and returns the previous one.
inline LogSink setLogSink(LogSink sink) {
    detail::LogState& state = detail::logState();
    std::lock_guard lock(state.mutex);
    return std::exchange(state.sink, std::move(sink));
}

}  // namespace brindle
