// Where the window, context and renderer report device trouble. By default lines go to stderr;
// the engine binding redirects them into its own log with setGlLogSink.
#pragma once

#include <functional>
#include <string_view>

namespace brindle::gl {

enum class GlLogLevel { Info, Warning, Error };

using GlLogSink = std::function<void(GlLogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the stderr sink.
void setGlLogSink(GlLogSink sink);
void glLog(GlLogLevel level, std::string_view message);

}  // namespace brindle::gl
