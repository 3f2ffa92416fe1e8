#include "app/stop_signal.hpp"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace brindle {

namespace {
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

void onStopSignal(int) {
    signalled.store(true, std::memory_order_relaxed);
}
}  // namespace

void installStopSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a read or a wait in progress carries on, the loop sees the flag next.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopSignalled() {
    return signalled.load(std::memory_order_relaxed);
}

}  // namespace brindle
