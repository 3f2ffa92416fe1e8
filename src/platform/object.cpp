/*
 * Keeps the table that turns object handles into pointers. Construction takes a slot and
 * destruction gives it back with a higher generation, which is how resolveObject tells an old
 * handle from the slot's next user.
 */
#include "platform/object.hpp"

#include <vector>

#include "base/log.hpp"

namespace brindle {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 stays empty so that index 0 is the null handle.
struct Registry {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.freeSlots.empty()) {
        // The slot freed last is reused first. If an object with handle {5, 1} dies, slot 5 moves
        // to generation 2 and the next object gets {5, 2}; {5, 1} then resolves to null.
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    r.freeSlots.push_back(id_.index);
}

Object* detail::resolveObject(ObjectId id) {
    if (!id) return nullptr;
    Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::string detail::StaleReference::describe() const {
    if (!id_) return "null Ref dereferenced";
    return "stale Ref dereferenced (object " + std::to_string(id_.index) + ", generation " +
           std::to_string(id_.generation) + ")";
}

void detail::failDereference(ObjectId id) {
    StaleReference failure(id);
    // Logged before the throw, so the message is kept even if a handler drops the exception.
    logError(failure.describe());
    throw failure;
}

}  // namespace brindle
