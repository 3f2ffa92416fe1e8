/*
 * Keeps a table of callbacks tagged with a phase and runs those of one phase on request.
 * FrameHooks owns the table through a shared pointer, while a subscription has just a weak pointer
 * and an entry id, enough to erase its entry later without keeping the table alive. run() works
 * from a snapshot and reset() marks a registration dead before erasing it, which lets hooks change
 * the table during a phase.
 */
#include "platform/frame_hooks.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/call_boundary.hpp"

namespace brindle {

namespace {
const char* phaseName(FramePhase phase) {
    return phase == FramePhase::Events ? "events" : phase == FramePhase::Render ? "render" : "frame end";
}
}  // namespace

struct HookSubscription::Table {
    // Shared with a phase that is running, so that a hook dropped mid-phase is seen as gone and
    // the one running stays alive until it returns.
    struct Registration {
        FrameHooks::Hook hook;
        bool live = true;
    };
    struct Entry {
        int id;
        FramePhase phase;
        std::shared_ptr<Registration> registration;
    };
    std::vector<Entry> entries;
    // Ids start at 1 because 0 in a subscription means that it holds no hook.
    int nextId = 1;
};

HookSubscription::HookSubscription(HookSubscription&& other) noexcept
    : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}

HookSubscription& HookSubscription::operator=(HookSubscription&& other) noexcept {
    // Without this test, a self-move would drop the subscription's own hook.
    if (this != &other) {
        reset();
        table_ = std::move(other.table_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void HookSubscription::reset() {
    // Both members are cleared before the lookup, so a repeated reset() finds id 0 and returns.
    const int id = std::exchange(id_, 0);
    auto table = table_.lock();
    table_.reset();
    if (!table || id == 0) return;
    auto it = std::find_if(table->entries.begin(), table->entries.end(),
                           [id](const Table::Entry& e) { return e.id == id; });
    if (it == table->entries.end()) return;
    // Erasing the entry alone would not stop a running phase, whose snapshot still shares this
    // registration.
    it->registration->live = false;
    table->entries.erase(it);
}

FrameHooks::FrameHooks() : table_(std::make_shared<HookSubscription::Table>()) {}

FrameHooks::~FrameHooks() = default;

HookSubscription FrameHooks::add(FramePhase phase, Hook hook) {
    const int id = table_->nextId++;
    using Registration = HookSubscription::Table::Registration;
    table_->entries.push_back({id, phase, std::make_shared<Registration>(Registration{std::move(hook)})});
    return HookSubscription(table_, id);
}

void FrameHooks::run(FramePhase phase) {
    // Hooks may add or erase entries, which would invalidate an iteration over the table itself,
    // so the shared pointers are copied out first.
    std::vector<std::shared_ptr<HookSubscription::Table::Registration>> due;
    for (const auto& entry : table_->entries)
        if (entry.phase == phase) due.push_back(entry.registration);
    for (const auto& registration : due)
        if (registration->live)
            detail::callAtBoundary(registration->hook,
                                   [phase] { return std::string(phaseName(phase)) + " frame hook"; });
}

}  // namespace brindle
