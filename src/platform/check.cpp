/*
 * Logs a failed check with its source location and returns false, which becomes the value of the
 * release-build BRINDLE_CHECK expression.
 */
#include "platform/check.hpp"

#include <string>

#include "base/log.hpp"

namespace brindle::detail {

bool checkFailed(const char* message, const char* file, int line, const char* function) {
    logError(std::string(message) + " (" + file + ":" + std::to_string(line) + ", in " + function + ")");
    return false;
}

}  // namespace brindle::detail
