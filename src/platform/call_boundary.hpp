// Call boundaries: where the engine calls into component code (lifecycle hooks, bound event
// calls and listeners, frame hooks, routine steps), a failure ends that one call. It is logged
// with what was being called and the frame goes on: a stale Ref dereferenced in a release build
// (detail::StaleReference), any exception a component lets escape.
//
// The try block costs nothing until something throws; the description is built only then.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace brindle::detail {

// What an escaped failure was: the stale reference's description, what() of an exception, or
// "an unknown exception".
std::string describeFailure(const std::exception_ptr& failure);

// Logs "<what> abandoned: <failure>".
[[gnu::cold]] void reportAbandonedCall(const std::string& what, const std::exception_ptr& failure);

// Runs call(); when it throws, logs describe() with the failure.
template <class Call, class Describe>
void callAtBoundary(Call&& call, Describe&& describe) {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        reportAbandonedCall(describe(), std::current_exception());
    }
}

}  // namespace brindle::detail
