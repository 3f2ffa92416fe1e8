// A fixed pool of worker threads for the generator's independent jobs (one card, one clip...).
// Jobs report a Status; run() waits for all and returns every failure in submission order, so the
// log does not depend on which thread finished first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace brindle::content {

using Job = std::function<Status<>()>;

// Runs the jobs on up to `threads` workers (at least one) and returns the failures' messages.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, unsigned threads);

}  // namespace brindle::content
