// Logging: one line per message, with a level; the sink is replaceable (tests capture it).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brindle {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void logInfo(std::string_view message);
void logWarning(std::string_view message);
void logError(std::string_view message);
void logMessage(LogLevel level, std::string_view message);

// Replaces the sink (default: standard error) and returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace brindle
