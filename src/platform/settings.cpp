#include "platform/settings.hpp"

#include "platform/engine.hpp"

namespace brindle {

std::string MemorySettings::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::string(fallback);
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
