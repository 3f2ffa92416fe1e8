/*
 * Turns a caught exception into one line of the error log, sorting it by type to find the best
 * description.
 */
#include "platform/call_boundary.hpp"

#include "base/log.hpp"
#include "platform/object.hpp"

namespace brindle::detail {

std::string describeFailure(const std::exception_ptr& failure) {
    try {
        // An exception_ptr cannot be inspected, so it is rethrown to let the catch clauses recover
        // its type; it must not be null.
        std::rethrow_exception(failure);
    } catch (const StaleReference& e) {
        return e.describe();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}

void reportAbandonedCall(const std::string& what, const std::exception_ptr& failure) {
    logError(what + " abandoned: " + describeFailure(failure));
}

}  // namespace brindle::detail
