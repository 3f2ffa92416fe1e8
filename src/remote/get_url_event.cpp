/*
 * Matches answers to handlers by request number. A handler enters with number 0, beginRequest
 * stamps those waiting with a new number, and announce calls the ones stamped with it as well as
 * those whose own request is already closed.
 */
#include "remote/get_url_event.hpp"

#include <algorithm>

namespace brindle {

void GetURLEvent::add(GetURLAction action) {
    dropDeadReceivers();
    entries_.push_back({std::move(action), 0});
}

void GetURLEvent::remove(const GetURLAction& action) {
    auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                           [&](const Entry& e) { return e.action.sameAs(action); });
    // A reverse iterator's base lies one element further on, so it is advanced first to erase the
    // very entry that was found.
    if (it != entries_.rend()) entries_.erase(std::next(it).base());
}

std::uint64_t GetURLEvent::beginRequest() {
    const std::uint64_t request = ++lastRequest_;
    open_.insert(request);
    for (Entry& e : entries_)
        if (e.request == 0) e.request = request;
    return request;
}

void GetURLEvent::announce(std::uint64_t request, const std::string& url) {
    open_.erase(request);
    dropDeadReceivers();
    // A snapshot: handlers remove themselves (and may add others) while they are called.
    std::vector<GetURLAction> told;
    for (const Entry& e : entries_)
        if (e.request == request || answered(e.request)) told.push_back(e.action);
    // Checked again for each call, since a handler called earlier may have destroyed this
    // receiver.
    for (const GetURLAction& action : told)
        if (action.receiverAlive()) action(url);
}

void GetURLEvent::abandon(std::uint64_t request) {
    // A request that is no longer open has nothing to give back.
    if (open_.erase(request) == 0) return;
    for (Entry& e : entries_)
        if (e.request == request) e.request = 0;
}

void GetURLEvent::dropDeadReceivers() {
    std::erase_if(entries_, [](const Entry& e) { return !e.action.receiverAlive(); });
}

}  // namespace brindle
