// Logging for the vision library. The library has no engine dependency, so it logs through its own
// replaceable sink; the engine routes it into its log when it integrates the library.
#pragma once

#include <functional>
#include <string_view>

namespace brindle::vision {

enum class VisionLogLevel { Info, Warning, Error };

using VisionLogSink = std::function<void(VisionLogLevel, std::string_view)>;

void visionLog(VisionLogLevel level, std::string_view message);

// Replaces the sink (default: standard error) and returns the previous one. Safe to call while a
// tracker thread logs.
VisionLogSink setVisionLogSink(VisionLogSink sink);

}  // namespace brindle::vision
