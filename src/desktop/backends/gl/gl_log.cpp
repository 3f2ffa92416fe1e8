/*
 * Hands each log line to the installed sink, or prints it to stderr while none is set; the setter
 * and the logger share one process-wide sink.
 */
#include "desktop/backends/gl/gl_log.hpp"

#include <cstdio>
#include <utility>

namespace brindle::gl {
namespace {

GlLogSink& currentSink() {
    static GlLogSink sink;
    return sink;
}

const char* levelName(GlLogLevel level) {
    switch (level) {
        case GlLogLevel::Info:
            return "info";
        case GlLogLevel::Warning:
            return "warning";
        case GlLogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void setGlLogSink(GlLogSink sink) {
    currentSink() = std::move(sink);
}

void glLog(GlLogLevel level, std::string_view message) {
    if (currentSink()) {
        currentSink()(level, message);
        return;
    }
    // A string_view need not end in a zero byte, so the precision limits what %.*s reads.
    std::fprintf(stderr, "[gl %s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace brindle::gl
