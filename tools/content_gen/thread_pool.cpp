/*
 * Workers take job indexes from a shared counter until none are left, and the failures are
 * collected once the workers have ended.
 */
#include "content_gen/thread_pool.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

namespace brindle::content {

std::vector<std::string> runJobs(const std::vector<Job>& jobs, unsigned threads) {
    // One slot per job: no two workers write the same one, so no lock is needed.
    std::vector<std::optional<std::string>> failures(jobs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                const Status<> status = jobs[i]();
                if (!status.ok()) failures[i] = status.error().message;
            } catch (const std::exception& error) {
                failures[i] = std::string("unexpected failure: ") + error.what();
            }
        }
    };
    // Eight threads for three jobs become three; zero becomes one.
    const unsigned count =
        std::clamp<unsigned>(threads, 1u, static_cast<unsigned>(std::max<std::size_t>(jobs.size(), 1)));
    {
        // The jthread destructors join at the end of this block, before the slots are read.
        std::vector<std::jthread> workers;
        workers.reserve(count);
        for (unsigned t = 0; t < count; ++t) workers.emplace_back(worker);
    }
    std::vector<std::string> messages;
    for (auto& failure : failures) {
        if (failure) messages.push_back(std::move(*failure));
    }
    return messages;
}

}  // namespace brindle::content
