// BRINDLE_CHECK: misuse checks at API boundaries that keep the application running in release.
//
//   if (!BRINDLE_CHECK(texture, "a sprite needs a texture")) return nullptr;
//
// The macro is an expression yielding the condition as a bool. In debug builds a false
// condition stops at an assert carrying the message. In release builds it logs an error with
// the message and the source location and yields false, so the caller returns a safe value or
// skips the call. The message is a string literal. Internal invariants stay plain asserts.
#pragma once

#include <cassert>

namespace brindle::detail {
// Logs the failed check with where it is; always false.
[[gnu::cold]] bool checkFailed(const char* message, const char* file, int line, const char* function);
}  // namespace brindle::detail

#ifdef NDEBUG
#define BRINDLE_CHECK(cond, message) \
    (static_cast<bool>(cond) || ::brindle::detail::checkFailed(message, __FILE__, __LINE__, __func__))
#else
#define BRINDLE_CHECK(cond, message) (static_cast<bool>(cond) || (assert(!(message)), false))
#endif
