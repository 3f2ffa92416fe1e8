/*
 * Range-checked narrowing to a setting's 32-bit integer, the typed reads of the in-memory store,
 * and the lookup of the current engine's store.
 */
#include "platform/settings.hpp"

#include <limits>

#include "platform/engine.hpp"

namespace brindle {

Result<int32_t> settingIntFrom(int64_t value) {
    // The comparison runs in 64 bits, before the cast. Both limits pass: 2147483647 is kept,
    // 2147483648 is an error.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return Error{"the whole number " + std::to_string(value) + " is outside a setting's range (" +
                     std::to_string(std::numeric_limits<int32_t>::min()) + " to " +
                     std::to_string(std::numeric_limits<int32_t>::max()) + ")"};
    return static_cast<int32_t>(value);
}

std::string MemorySettings::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::string(fallback);
    // get_if gives null when the key holds an integer, so a type mismatch falls through to the
    // fallback instead of throwing.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int32_t MemorySettings::getInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return fallback;
}

SettingsStore& SettingsStore::current() {
    return Engine::current().services().settings();
}

}  // namespace brindle
